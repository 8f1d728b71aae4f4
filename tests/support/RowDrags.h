#pragma once

#include "Core/BackgroundPool.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QChildEvent>
#include <QDrag>
#include <QMap>
#include <QMimeData>
#include <QPointer>
#include <QSemaphore>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

namespace TestSupport {

// A row dragged out of a view as the user drags it: a press on the row, the pointer moved past the drag distance
// with the button held, then released. A drag the view starts runs an event loop of its own; the catcher records
// what it carries and ends it with the release (held back until `release()` when the drag waits for its data).
class DragCatcher final : public QObject {
public:
    explicit DragCatcher(QAbstractItemView& view)
        : m_view(view)
    {
        view.installEventFilter(this);
    }

    // Presses at that point of the viewport and moves the pointer past the drag distance, the button held.
    void pressAndMove(const QPoint& viewportPosition)
    {
        m_position = viewportPosition;
        QWidget* viewport = m_view.viewport();
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, viewportPosition);
        const int distance = QApplication::startDragDistance() + 4;
        for (const int step : { 1, 2, 3 }) {
            QTest::mouseMove(viewport, viewportPosition + QPoint(0, step * distance));
        }
    }

    // Lets go of the button: ends a drag under way, or the press that waits for its drag.
    void release() { QTest::mouseRelease(m_view.viewport(), Qt::LeftButton, Qt::NoModifier, m_position); }

    int drags() const { return m_drags; }
    // The formats and bytes the last drag carried; none before a drag started.
    const std::optional<QMap<QString, QByteArray>>& carried() const { return m_carried; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A child is told of while its base is being built: whether it is a drag is known once it is.
        if (event->type() == QEvent::ChildAdded) {
            QTimer::singleShot(0, this, [this, child = QPointer(static_cast<QChildEvent*>(event)->child())] {
                const auto* drag = qobject_cast<const QDrag*>(child.data());
                if (!drag) {
                    return;
                }
                ++m_drags;
                // Its data is set and its loop runs by the time the timer fires.
                if (drag->mimeData()) {
                    QMap<QString, QByteArray> carried;
                    for (const QString& format : drag->mimeData()->formats()) {
                        carried.insert(format, drag->mimeData()->data(format));
                    }
                    m_carried = carried;
                }
                release();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractItemView& m_view;
    QPoint m_position;
    int m_drags = 0;
    std::optional<QMap<QString, QByteArray>> m_carried;
};

// Every thread of the program's pool held by a task until `release()` (or the holder goes): work started meanwhile
// waits in the pool's queue. The windows go on painting meanwhile: what Qt hands to a pool while painting goes to
// its global one, which the program leaves to it.
class BusyThreadPool final {
public:
    BusyThreadPool()
    {
        QThreadPool& pool = BackgroundPool::shared();
        pool.waitForDone();
        m_threads = pool.maxThreadCount();
        // The tasks own the semaphores with the holder: a task still waking from the gate when the holder goes
        // must not wait on a semaphore that went with it.
        for (int i = 0; i < m_threads; ++i) {
            pool.start([gates = m_gates] {
                gates->started.release();
                gates->gate.acquire();
            });
        }
        m_gates->started.acquire(m_threads);
    }
    ~BusyThreadPool() { release(); }
    BusyThreadPool(const BusyThreadPool&) = delete;
    BusyThreadPool& operator=(const BusyThreadPool&) = delete;

    void release()
    {
        if (!m_released) {
            m_released = true;
            m_gates->gate.release(m_threads);
        }
    }

private:
    struct Gates {
        QSemaphore started;
        QSemaphore gate;
    };
    std::shared_ptr<Gates> m_gates = std::make_shared<Gates>();
    int m_threads = 0;
    bool m_released = false;
};

} // namespace TestSupport
