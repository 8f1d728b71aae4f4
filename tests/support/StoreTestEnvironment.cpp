// Linked into every test executable of the store and the layers above it: the store's process-wide
// objects over the test's temporary home, for the whole run, as the program's main makes them.
#include "Core/AppPaths.h"
#include "Core/BackgroundPool.h"
#include "Store/Schema/StoreInstances.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class StoreTestEnvironment final : public ::testing::Environment {
public:
    // Runs after the test main has pointed the data and cache folders into the temporary home.
    void SetUp() override { m_instances.emplace(AppPaths::dataDirectory(), AppPaths::sharedImagesDirectory()); }
    // As the program's main does at quit, background work that may read them ends first.
    void TearDown() override
    {
        BackgroundPool::shared().waitForDone();
        m_instances.reset();
    }

private:
    std::optional<StoreInstances> m_instances;
};

[[maybe_unused]] const ::testing::Environment* const environment
    = ::testing::AddGlobalTestEnvironment(new StoreTestEnvironment);

} // namespace
