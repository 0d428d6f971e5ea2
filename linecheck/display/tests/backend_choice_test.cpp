// gr_init's choice of display: ADF when a device can be used, else the
// framebuffer, else none.
#include "display/adf_device.h"
#include "display/fbdev.h"
#include "display/graphics.h"
#include "display/tests/device_fixture.h"
#include "platform/host/testing/fake_adf.h"
#include "platform/host/testing/fake_fb.h"

namespace {

using BackendChoiceTest = DeviceTest;

// One test, in this order: the ADF object that gr_init keeps last stays
// referenced for the rest of the run.
TEST_F(BackendChoiceTest, AdfFirstThenTheFramebufferThenNothing) {
  {
    SCOPED_TRACE("no display at all");
    hosttest::FixtureRoot fresh;
    hosttest::FakeKernel k;
    fresh.mkdirs("/dev");
    EXPECT_EQ(gr_init(), -1);
  }
  {
    SCOPED_TRACE("no ADF nodes: fb0 is used");
    hosttest::FixtureRoot fresh;
    hosttest::FakeKernel k;
    auto fb = hosttest::FakeFramebuffer::install(k, {72, 40, 32, 0, 2, 0});
    ASSERT_EQ(gr_init(), 0);
    EXPECT_EQ(gr_get_backend(), fbdev_backend());
    EXPECT_EQ(gr_width(), 72);
    EXPECT_EQ(gr_height(), 40);
    fbdev_backend()->exit(fbdev_backend());
  }
  {
    SCOPED_TRACE("an unusable ADF device falls back to fb0");
    hosttest::FixtureRoot fresh;
    hosttest::FakeKernel k;
    auto adf = std::make_shared<hosttest::FakeAdf>(0);
    adf->add_interface(hosttest::FakeAdfInterface());
    adf->install(k);  // no overlay engine
    auto fb = hosttest::FakeFramebuffer::install(k, {72, 40, 32, 0, 2, 0});
    ASSERT_EQ(gr_init(), 0);
    EXPECT_EQ(gr_get_backend(), fbdev_backend());
    EXPECT_EQ(k.open_node_count(), 1) << "only fb0 stays open";
    fbdev_backend()->exit(fbdev_backend());
  }
  {
    SCOPED_TRACE("a usable ADF device is preferred");
    hosttest::FixtureRoot fresh;
    hosttest::FakeKernel k;
    auto adf = std::make_shared<hosttest::FakeAdf>(0);
    adf->add_interface(hosttest::FakeAdfInterface());
    adf->add_engine({0, {adf_fourcc("RX24")}});
    adf->allow(0, 0);
    adf->install(k);
    auto fb = hosttest::FakeFramebuffer::install(k, {72, 40, 32, 0, 2, 0});
    ASSERT_EQ(gr_init(), 0);
    EXPECT_NE(gr_get_backend(), fbdev_backend());
    EXPECT_EQ(gr_width(), 64);
    EXPECT_EQ(gr_height(), 48);
    EXPECT_EQ(adf->buffers_allocated(), 2);
  }
}

}  // namespace
