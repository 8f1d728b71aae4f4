// The program's background work beside Qt's own: Qt splits a large image's conversion or smooth scaling into parts
// run on its global thread pool and blocks the calling thread until they are done, the interface thread included
// while it paints. However busy the program's work keeps its workers, the interface still draws.
#include "Core/BackgroundPool.h"
#include "Core/BackgroundWork.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QObject>
#include <QPainter>
#include <QPixmap>
#include <QSemaphore>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

using namespace std::chrono_literals;

namespace {

// Every worker of the program's pool held by work started the program's way, until release(); what the held work
// hands back is dropped with the holder.
class HeldWorkers final {
public:
    HeldWorkers()
        : m_threads(BackgroundPool::shared().maxThreadCount())
    {
        for (int i = 0; i < m_threads; ++i) {
            runInBackground(
                &m_context,
                [this] {
                    m_started.release();
                    m_gate.acquire();
                    return 0;
                },
                [](int) {});
        }
    }
    ~HeldWorkers()
    {
        release();
        BackgroundPool::shared().waitForDone();
    }
    HeldWorkers(const HeldWorkers&) = delete;
    HeldWorkers& operator=(const HeldWorkers&) = delete;

    bool allStarted() { return m_started.tryAcquire(m_threads, 30000); }

    // Any thread; once.
    void release()
    {
        if (!m_released.exchange(true)) {
            m_gate.release(m_threads);
        }
    }

private:
    QObject m_context;
    const int m_threads;
    QSemaphore m_started;
    QSemaphore m_gate;
    std::atomic<bool> m_released = false;
};

// Whether `draw` stalled: it runs on this thread, and a watchdog lets the held workers go when it has not returned
// after a wait far longer than any drawing takes, so that a stalled run ends (and fails) instead of hanging.
bool stallsWhileHeld(const std::function<void()>& draw, HeldWorkers& held)
{
    std::mutex mutex;
    std::condition_variable drawn;
    bool done = false;
    bool stalled = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!drawn.wait_for(lock, 20s, [&] { return done; })) {
            stalled = true;
            held.release();
        }
    });
    draw();
    {
        const std::lock_guard lock(mutex);
        done = true;
    }
    drawn.notify_one();
    watchdog.join();
    return stalled;
}

// An image drawn scaled into the whole widget, smoothly, as the image preview draws it.
class ImageWidget final : public QWidget {
public:
    explicit ImageWidget(QImage image)
        : m_image(std::move(image))
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(rect()), m_image);
    }

private:
    QImage m_image;
};

} // namespace

TEST(BackgroundWorkTest, TheInterfaceDrawsLargeImagesWhileEveryWorkerOfTheProgramIsBusy)
{
    // Translucent and not premultiplied, as a decoded PNG with alpha is: drawing it or making a pixmap of it
    // converts it first, in parts when it is this large.
    QImage large(2000, 1500, QImage::Format_ARGB32);
    large.fill(QColor(40, 120, 200, 128));
    struct Case {
        const char* name;
        std::function<void()> draw;
    };
    const Case cases[] = {
        { "a widget painting it scaled down",
            [&] {
                ImageWidget widget(large);
                widget.resize(400, 300);
                EXPECT_FALSE(widget.grab().isNull());
            } },
        { "a pixmap of it", [&] { EXPECT_FALSE(QPixmap::fromImage(large).isNull()); } },
        { "it scaled smoothly",
            [&] {
                EXPECT_EQ(
                    large.scaled(400, 300, Qt::KeepAspectRatio, Qt::SmoothTransformation).size(), QSize(400, 300));
            } },
    };
    for (const Case& c : cases) {
        HeldWorkers held;
        ASSERT_TRUE(held.allStarted()) << c.name;
        EXPECT_FALSE(stallsWhileHeld(c.draw, held)) << c.name << " waited for the program's busy workers";
    }
}
