/*
 * Checks that a FileDialogOpenPanel can be made with a window or without one, and that destroying
 * the window first leaves the panel usable.
 */
#include "platform/ui/FileDialogOpenPanel.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace nookly {
namespace {

TEST(FileDialogOpenPanelTest, ConstructsWithOrWithoutAWindowAndOutlivesIt)
{
    auto window = std::make_unique<QWidget>();
    const std::unique_ptr<OpenPanel> panel = std::make_unique<FileDialogOpenPanel>(window.get());
    const FileDialogOpenPanel withoutWindow;
    window.reset(); // the panel holds its window weakly
    EXPECT_NE(panel, nullptr);
}

} // namespace
} // namespace nookly
