#include "foundation/Core.h"
#include "platform/RecordingRenderDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

// Writes what it hears into a shared journal.
class JournalReceiver final : public D3D9DeviceChangeCallback {
public:
    JournalReceiver(std::string name, std::vector<std::string>& journal) : name_(std::move(name)), journal_(journal)
    {
    }
    void OnDeviceCreated() override { journal_.push_back(name_ + " created"); }
    void OnDeviceDestroyed() override { journal_.push_back(name_ + " destroyed"); }
    void OnDeviceReset() override { journal_.push_back(name_ + " reset"); }
    void OnDeviceLost() override { journal_.push_back(name_ + " lost"); }

private:
    std::string name_;
    std::vector<std::string>& journal_;
};

TEST(DeviceChange, ReceiversHearTheDeviceInTheOrderAdded)
{
    Core core;
    std::vector<std::string> journal;
    JournalReceiver a("a", journal);
    JournalReceiver b("b", journal);
    JournalReceiver c("c", journal);

    EXPECT_FALSE(core.HasRenderDevice());
    core.AddDeviceChangeCallback(&a);
    core.AddDeviceChangeCallback(&b);
    core.AddDeviceChangeCallback(&a); // listed once
    EXPECT_EQ(core.DeviceChangeCallbackCount(), 2);
    EXPECT_TRUE(journal.empty()); // no device yet

    Platform::RecordingRenderDevice device;
    core.AttachRenderDevice(device);
    EXPECT_TRUE(core.HasRenderDevice());
    EXPECT_EQ(&core.RenderDevice(), &device);
    EXPECT_EQ(journal, (std::vector<std::string>{"a created", "b created", "a reset", "b reset"}));

    // Joining while a device exists: created and reset at once.
    journal.clear();
    core.AddDeviceChangeCallback(&c);
    EXPECT_EQ(journal, (std::vector<std::string>{"c created", "c reset"}));

    // Leaving while a device exists: lost then destroyed; the others keep
    // their order.
    journal.clear();
    core.RemoveDeviceChangeCallback(&a);
    core.RemoveDeviceChangeCallback(&a); // not listed: nothing
    EXPECT_EQ(journal, (std::vector<std::string>{"a lost", "a destroyed"}));

    journal.clear();
    core.DetachRenderDevice();
    EXPECT_FALSE(core.HasRenderDevice());
    EXPECT_FALSE(core.RenderDevice().IsOpen());
    EXPECT_EQ(journal, (std::vector<std::string>{"b lost", "c lost", "b destroyed", "c destroyed"}));

    // Without a device, leaving tells nothing.
    journal.clear();
    core.RemoveDeviceChangeCallback(&b);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(core.DeviceChangeCallbackCount(), 1);
    EXPECT_TRUE(core.HasDeviceChangeCallback(&c));
}

// A receiver that removes another while it is told: the removed one is not
// told any more.
class RemovingReceiver final : public D3D9DeviceChangeCallback {
public:
    RemovingReceiver(Core& core, D3D9DeviceChangeCallback& victim) : core_(core), victim_(victim) {}
    void OnDeviceCreated() override { core_.RemoveDeviceChangeCallback(&victim_); }
    void OnDeviceDestroyed() override {}
    void OnDeviceReset() override {}
    void OnDeviceLost() override {}

private:
    Core& core_;
    D3D9DeviceChangeCallback& victim_;
};

TEST(DeviceChange, AReceiverRemovedWhileOthersAreToldIsNotToldAgain)
{
    Core core;
    std::vector<std::string> journal;
    JournalReceiver victim("victim", journal);
    RemovingReceiver remover(core, victim);
    core.AddDeviceChangeCallback(&remover);
    core.AddDeviceChangeCallback(&victim);
    Platform::RecordingRenderDevice device;
    core.AttachRenderDevice(device);
    // Removed while a device exists, it heard lost and destroyed, and never
    // created.
    EXPECT_EQ(journal, (std::vector<std::string>{"victim lost", "victim destroyed"}));
    core.DetachRenderDevice();
}

} // namespace
} // namespace Tarv
