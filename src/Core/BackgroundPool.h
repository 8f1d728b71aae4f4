#pragma once

#include <QThreadPool>

// The program's own thread pool: every long piece of its work (reads of the store, files, previews, the rows of
// long lists) runs here, never on Qt's global pool. Qt lends parts of its own work on the calling thread to the
// global pool and blocks until they are done (large image conversions and smooth scaling, the raster engine's
// drawing of an image in another format, all of them while painting), so a global pool whose every thread held
// one of our slow reads would stop the interface until one ended.
//
// One per process, sized as Qt sizes its global pool: main builds it and installs it with a
// ProcessInstance<BackgroundPool> before anything starts work, and waits for it before destroying what its
// tasks read (destroying the pool waits too).
class BackgroundPool final : public QThreadPool {
public:
    BackgroundPool();

    // The pool main installed. Any thread.
    static BackgroundPool& shared();
};
