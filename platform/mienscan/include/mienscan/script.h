// Test controls of the mienscan stand-in: script what the next runs return
// and read back what the tracker was given. Process-wide; safe from any thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "mienscan/face_tracker.h"

namespace nvx {
namespace script {

enum class Model { none, model68, highPoly };

struct RunCall {
  bool still;
  int width, height, stride, maxFaces;
  float threshold;
  std::vector<face> facesIn;  // the faces handed in, as received
};

struct Record {
  int modelLoads = 0;
  std::vector<std::string> modelPaths;   // of the last load
  Model model = Model::none;             // the last model selected
  std::vector<Model> modelSelections;    // every selection, in order
  std::vector<float> calibration;        // the last set_calibration
  std::vector<bool> randomSampling;      // every use_random_sampling
  std::vector<bool> seeds;               // every seed_random_engine
  std::vector<float> averageParameters;  // the last set_parameters
  std::vector<RunCall> runs;             // the latest runs (at most 64)
  std::vector<uint8_t> lastImage;        // image of the last run
  std::vector<rectangle_> updates;       // temporal_average::update bounds (the latest 256)
};

// Forgets the record and every scripted answer.
void reset();
Record record();

// The next run() (or, for queueStaticFaces, run_static()) returns `faces`,
// cut to its maximum, instead of detecting.
void queueFaces(std::vector<face> faces);
void queueStaticFaces(std::vector<face> faces);
// Make run() and run_static() find nothing until the queues are refilled.
void setDetection(bool on);
// get_average answers `value` for every face (a negative value restores the
// real average).
void setAverage(float value);
// Called at the start of every run() and run_static(), on the tracking thread.
void setRunHook(std::function<void()> hook);
// Makes the next run() throw std::runtime_error.
void failNextRun();

// A face centred on (x, y) whose landmarks lie on a circle of `radius`;
// `landmarkFloats` and `meshFloats` give the list lengths.
face makeFace(float x, float y, float radius, size_t landmarkFloats = 136,
              size_t meshFloats = 1071);

}  // namespace script
}  // namespace nvx
