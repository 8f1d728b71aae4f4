#pragma once

// Which feature last asked for the permission to watch and send keys; the permission window words
// its request after it. Held in memory only, so it has no stored form.
enum class AccessibilitySource { PasteStack, TextExpansion, RecentHistories, PasteList, MainWindow };
