#pragma once

// The program's texts are written in English; its translation adds what the code cannot say alone: the
// singular forms of texts that count ("1 line" beside "2 lines"), chosen by the count. Installs it into the
// running application, once, after the application object exists; false (and a log line) when it cannot be
// loaded, and the texts then read as written. Main thread only.
bool installTranslations();
