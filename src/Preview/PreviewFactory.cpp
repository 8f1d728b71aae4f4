#include "Preview/PreviewFactory.h"

#include "Core/BackgroundWork.h"
#include "Preview/PreviewCache.h"
#include "Preview/PreviewContentBuilder.h"
#include "Preview/PreviewEnvironment.h"

#include <QCoreApplication>
#include <QFuture>

namespace {

// Built on a worker; the document then moves to the main thread, where it is shown.
template <typename Build> QFuture<std::shared_ptr<const PreviewContent>> buildOffMainThread(Build build)
{
    QThread* mainThread = QCoreApplication::instance()->thread();
    return startInBackground([build = std::move(build), mainThread] {
        PreviewContent content = build();
        if (content.text) {
            content.text->moveToThread(mainThread);
        }
        return std::shared_ptr<const PreviewContent>(std::make_shared<PreviewContent>(std::move(content)));
    });
}

} // namespace

void makeHistoryPreview(const History& history, const QList<PasteboardItem>& items, const PreviewFiles& files,
    PreviewCache& cache, bool previewURL, Desktop& desktop, QObject* context, std::function<void(Preview)> done)
{
    auto deliver = [history, items, previewURL, &desktop, done = std::move(done)](
                       std::shared_ptr<const PreviewContent> content) {
        done(Preview{ std::make_unique<PreviewController>(history, items, std::move(content), previewURL, desktop) });
    };
    if (std::shared_ptr<const PreviewContent> cached = cache.content(history.id)) {
        QMetaObject::invokeMethod(
            context, [deliver = std::move(deliver), cached] { deliver(cached); }, Qt::QueuedConnection);
        return;
    }
    const quint64 generation = cache.generation();
    auto build = [history, items, environment = PreviewEnvironment::current(&files.persistence, &files.favicons)] {
        return buildHistoryPreviewContent(history, items, environment);
    };
    whenFinished(buildOffMainThread(std::move(build)), context,
        [&cache, generation, id = history.id, deliver = std::move(deliver)](
            std::shared_ptr<const PreviewContent> content) {
            if (cache.generation() == generation) {
                cache.insert(id, content);
            }
            deliver(std::move(content));
        });
}

void makeSnippetPreview(const Snippet& snippet, Desktop& desktop, QObject* context, std::function<void(Preview)> done)
{
    auto build = [snippet, environment = PreviewEnvironment::current()] {
        return buildSnippetPreviewContent(snippet, environment);
    };
    whenFinished(buildOffMainThread(std::move(build)), context,
        [snippet, &desktop, done = std::move(done)](std::shared_ptr<const PreviewContent> content) {
            done(Preview{ std::make_unique<PreviewController>(snippet, std::move(content), desktop) });
        });
}
