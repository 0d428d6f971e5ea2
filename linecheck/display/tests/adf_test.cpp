// The ADF backend and device operations against fake ADF nodes.
#include "display/adf_backend.h"
#include "display/adf_device.h"

#include <fcntl.h>
#include <string.h>

#include <algorithm>

#include "display/tests/device_fixture.h"
#include "platform/host/testing/fake_adf.h"

using hosttest::FakeAdf;
using hosttest::FakeAdfEngine;
using hosttest::FakeAdfInterface;

namespace {

// The fake engines offer one or both of these: RX24, at 4 bytes a pixel, is the format the
// searches here ask for, and an engine with RG16 alone must be turned down.
const uint32_t kRX24 = adf_fourcc("RX24");
const uint32_t kRG16 = adf_fourcc("RG16");

// Holds the backend that start() creates, so that it is exited even when an assertion ends a test
// early. Tests that loop over cases use a local backend and kernel instead and leave the member
// null.
class AdfTest : public DeviceTest {
 protected:
  // Runs before the base class's members are destroyed, so the fake kernel is still there to take
  // the closes that exit makes.
  ~AdfTest() override {
    if (backend != nullptr) backend->exit(backend);
  }

  // Device 0 with one primary 64x48 interface and one RX24 engine on it.
  std::shared_ptr<FakeAdf> simple_device(int max_buffers = 2) {
    // The device is only built here, not installed, so a caller can still change it or put it
    // behind a kernel of its own. max_buffers limits how many buffers the interface hands out: 2
    // gives both surfaces, 1 makes the second allocation fail, 0 the first.
    auto adf = std::make_shared<FakeAdf>(0);
    FakeAdfInterface intf;
    intf.max_buffers = max_buffers;
    adf->add_interface(intf);
    adf->add_engine({0, {kRX24}});
    adf->allow(0, 0);
    return adf;
  }

  // The nodes must be installed before init, which looks for them. The backend is stored before
  // init runs, so the destructor exits it after a failed start too; the result is then null.
  gr_surface* start(const std::shared_ptr<FakeAdf>& adf) {
    adf->install(kernel);
    backend = adf_surface_new();
    return backend->init(backend);
  }

  bool closed(int fd) const {
    std::vector<int> c = kernel.closed();
    return std::find(c.begin(), c.end(), fd) != c.end();
  }

  gr_backend* backend = nullptr;
};

TEST_F(AdfTest, ListsOnlyDeviceNodes) {
  // Only "adf" followed by digits alone counts as a device: "adf1x" fails on its tail and "adf-1"
  // on its sign.
  for (const char* name : {"adf0", "adf3", "adf-interface0.0", "adf-overlay-engine0.0", "adfx",
                           "adf1x", "adf-1", "fb0"}) {
    root.write(std::string("/dev/") + name, "");
  }
  uint32_t* ids = nullptr;
  ASSERT_EQ(adf_list_devices(&ids), 2);
  EXPECT_EQ(ids[0], 0u);
  EXPECT_EQ(ids[1], 3u);
  // The list is allocated by the call and belongs to the caller.
  free(ids);
}

TEST_F(AdfTest, FindsThePrimaryInterfaceAndAnEngineWithTheFormat) {
  struct Case {
    const char* what;
    std::vector<FakeAdfInterface> interfaces;
    std::vector<FakeAdfEngine> engines;
    std::vector<std::pair<uint32_t, uint32_t>> allowed;  // (engine, interface)
    int result;
    uint32_t interface, engine;
  };
  // A default FakeAdfInterface has id 0 and counts as primary; setting the external flag makes it
  // secondary.
  FakeAdfInterface secondary;
  secondary.flags = ADF_INTF_FLAG_EXTERNAL;
  FakeAdfInterface primary1;
  primary1.id = 1;
  FakeAdfInterface secondary1 = secondary;
  secondary1.id = 1;
  const Case cases[] = {
      {"the one primary interface", {FakeAdfInterface()}, {{0, {kRX24}}}, {{0, 0}}, 0, 0, 0},
      {"a secondary interface is passed over",
       {secondary, primary1},
       {{0, {kRX24}}, {1, {kRX24}}},
       {{0, 0}, {1, 1}},
       0,
       1,
       1},
      {"an engine without the format is passed over",
       {FakeAdfInterface()},
       {{0, {kRG16}}, {1, {kRG16, kRX24}}},
       {{0, 0}, {1, 0}},
       0,
       0,
       1},
      {"the engine must be attachable to the interface",
       {FakeAdfInterface(), secondary1},
       {{0, {kRX24}}},
       {{0, 1}},
       -ENODEV,
       0,
       0},
      {"no engine has the format", {FakeAdfInterface()}, {{0, {kRG16}}}, {{0, 0}}, -ENODEV, 0, 0},
      {"no interface", {}, {{0, {kRX24}}}, {}, -ENODEV, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hosttest::FixtureRoot fresh;  // a /dev of this case's nodes only
    hosttest::FakeKernel k;
    auto adf = std::make_shared<FakeAdf>(0);
    for (const auto& i : c.interfaces) adf->add_interface(i);
    for (const auto& e : c.engines) adf->add_engine(e);
    for (const auto& a : c.allowed) adf->allow(a.first, a.second);
    adf->install(k);

    struct adf_device dev;
    ASSERT_EQ(adf_open_device(0, O_RDWR, &dev), 0);
    // 99 is no id in the table, so a search that returned 0 without writing its results would be
    // caught.
    uint32_t intf = 99, eng = 99;
    EXPECT_EQ(adf_find_post_config(&dev, &kRX24, 1, &intf, &eng), c.result);
    if (c.result == 0) {
      EXPECT_EQ(intf, c.interface);
      EXPECT_EQ(eng, c.engine);
    }
    adf_close_device(&dev);
    // The device itself is closed just above, so a count over 0 would mean an interface or engine
    // node left open by the search.
    EXPECT_EQ(k.open_node_count(), 0) << "every node opened by the search is closed";
  }
}

TEST_F(AdfTest, InitAllocatesTwoSurfacesAndFlipPostsThemInTurn) {
  auto adf = simple_device();
  gr_surface* s0 = start(adf);
  ASSERT_NE(s0, nullptr);
  EXPECT_EQ(s0->width, 64);
  EXPECT_EQ(s0->height, 48);
  // 64 pixels of 4 bytes, with no padding in the fake's default pitch.
  EXPECT_EQ(s0->row_bytes, 256);
  EXPECT_EQ(s0->pixel_bytes, 4);
  EXPECT_EQ(adf->buffers_allocated(), 2);
  EXPECT_EQ(adf->attaches(), (std::vector<std::pair<uint32_t, uint32_t>>{{0, 0}}));
  EXPECT_EQ(adf->blanks(), std::vector<int>({ADF_DPMS_OFF, ADF_DPMS_ON}));

  // Four equal bytes fill one pixel, so the value read back does not depend on byte order.
  memset(s0->data, 0x5A, 4);
  EXPECT_EQ(adf->buffer_pixel(0, 0, 0), 0x5A5A5A5Au) << "surface 0 maps buffer 0";
  // A flip posts the buffer just drawn and returns the other one for drawing: the first posts
  // buffer 0 and returns s1, the second posts buffer 1 and returns s0.
  gr_surface* s1 = backend->flip(backend);
  ASSERT_NE(s1, s0);
  EXPECT_EQ(backend->flip(backend), s0);

  std::vector<hosttest::FakeAdfPost> posts = adf->posts();
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[0].buffer, 0);
  EXPECT_EQ(posts[1].buffer, 1);
  EXPECT_EQ(posts[0].format, kRX24);
  EXPECT_EQ(posts[0].w, 64u);
  EXPECT_EQ(posts[0].h, 48u);
  EXPECT_EQ(posts[0].pitch, 256u);
  EXPECT_EQ(posts[0].acquire_fence, -1);
  // Each post yields a release fence descriptor; left open, they would use up the process's
  // descriptors frame by frame.
  for (int fence : adf->fences()) EXPECT_TRUE(closed(fence)) << "release fence " << fence;
}

TEST_F(AdfTest, OneBufferDriverWorksWithOneSurface) {
  gr_surface* s = start(simple_device(1));
  ASSERT_NE(s, nullptr);
  // Losing the second surface is logged but not fatal: flips then keep returning the only one.
  EXPECT_TRUE(log.contains("allocating surface 1 failed"));
  EXPECT_EQ(backend->flip(backend), s);
  EXPECT_EQ(backend->flip(backend), s);
}

TEST_F(AdfTest, NoCopyFlipsPostTheSameBuffer) {
  auto adf = simple_device();
  gr_surface* s = start(adf);
  ASSERT_NE(s, nullptr);
  // The flag is global, not part of the backend; the base fixture clears it again for the next
  // test. Without it the two posts would show buffers 0 and 1.
  gr_flip_nocopy_flag.store(1);
  EXPECT_EQ(backend->flip(backend), s);
  EXPECT_EQ(backend->flip(backend), s);
  std::vector<hosttest::FakeAdfPost> posts = adf->posts();
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[0].buffer, 0);
  EXPECT_EQ(posts[1].buffer, 0);
}

TEST_F(AdfTest, AttachErrorsOtherThanAlreadyAttachedFailTheDevice) {
  struct Case {
    // 0 lets the attach succeed. EALREADY means the engine is already attached to the interface,
    // which is as good as success.
    int attach_error;
    bool works;
  } cases[] = {{0, true}, {EALREADY, true}, {EINVAL, false}, {EBUSY, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attach_error);
    hosttest::FixtureRoot fresh;
    hosttest::FakeKernel k;
    auto adf = simple_device();
    adf->set_attach_error(c.attach_error);
    adf->install(k);
    gr_backend* b = adf_surface_new();
    // The log is shared by all cases; without this, the message from the EINVAL case would also
    // satisfy the check for EBUSY.
    log.clear();
    EXPECT_EQ(b->init(b) != nullptr, c.works);
    EXPECT_EQ(log.contains("initializing adf device 0 failed"), !c.works) << log.dump();
    b->exit(b);
    EXPECT_EQ(k.open_node_count(), 0);
  }
}

TEST_F(AdfTest, FallsThroughToTheNextDevice) {
  auto unusable = std::make_shared<FakeAdf>(0);
  unusable->add_interface(FakeAdfInterface());
  unusable->add_engine({0, {kRG16}});
  unusable->allow(0, 0);
  // Both devices go into the same fake kernel, and start() adds the good one as device 1.
  unusable->install(kernel);
  auto good = std::make_shared<FakeAdf>(1);
  good->add_interface(FakeAdfInterface());
  good->add_engine({0, {kRX24}});
  good->allow(0, 0);
  gr_surface* s = start(good);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(log.contains("initializing adf device 0 failed"));
  EXPECT_EQ(good->buffers_allocated(), 2);
  // The format search fails before any buffer is requested.
  EXPECT_EQ(unusable->buffers_allocated(), 0);
}

TEST_F(AdfTest, FailedStartsCloseOnlyWhatTheyOpened) {
  struct Case {
    const char* what;
    int max_buffers;  // -1: no ADF nodes at all
  } cases[] = {{"no adf device", -1}, {"surface 0 cannot be allocated", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hosttest::FixtureRoot fresh;
    fresh.mkdirs("/dev");
    hosttest::FakeKernel k;
    if (c.max_buffers >= 0) simple_device(c.max_buffers)->install(k);
    gr_backend* b = adf_surface_new();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->init(b), nullptr);
    // exit has to cope with a backend whose init failed, whichever step it reached.
    b->exit(b);
    EXPECT_EQ(k.open_node_count(), 0) << "the interface is closed";
    // Descriptors 0 to 2 are the standard streams. A descriptor field left at 0 instead of -1
    // would show up here as a close of 0.
    for (int fd : k.closed()) EXPECT_GT(fd, 2) << "closed a descriptor it never opened";
  }
}

TEST_F(AdfTest, ExitUnmapsAndClosesEverything) {
  auto adf = simple_device();
  ASSERT_NE(start(adf), nullptr);
  backend->exit(backend);
  // Keeps the destructor from calling exit a second time.
  backend = nullptr;
  EXPECT_EQ(kernel.open_node_count(), 0);
  std::vector<int> buffers = adf->buffer_fds();
  ASSERT_EQ(buffers.size(), 2u);
  for (int fd : buffers) EXPECT_TRUE(closed(fd)) << "buffer " << fd;
}

TEST_F(AdfTest, RefusesABufferWhosePitchIsShorterThanARow) {
  auto adf = std::make_shared<FakeAdf>(0);
  FakeAdfInterface intf;
  // 252 bytes, one pixel short of the 256 that a 64-pixel row needs; drawing with such a pitch
  // would make rows overlap.
  intf.pitch = 64 * 4 - 4;
  adf->add_interface(intf);
  adf->add_engine({0, {kRX24}});
  adf->allow(0, 0);
  EXPECT_EQ(start(adf), nullptr);
  EXPECT_TRUE(log.contains("allocating surface 0 failed"));
  // Unlike a failed attach, this failure comes after the device was set up, so the device message
  // must not appear.
  EXPECT_FALSE(log.contains("initializing adf device")) << "the surface's own line says why";
}

}  // namespace
