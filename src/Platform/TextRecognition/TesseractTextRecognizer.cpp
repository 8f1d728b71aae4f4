#include "Platform/TextRecognition/TesseractTextRecognizer.h"

#include "Core/Logging.h"

#include <QDir>
#include <QPainter>

#include <omp.h>

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const QString englishLanguage = QStringLiteral("eng");

// Screenshots of ordinary interface text have letters only a few pixels high, below what the LSTM
// model reads reliably; doubling such images helps it markedly. Large images already have enough pixels.
constexpr int upscaleBelowLongerSide = 2000;
constexpr int assumedScreenDpi = 96;

int upscaleFactor(const QSize& size)
{
    return std::max(size.width(), size.height()) <= upscaleBelowLongerSide ? 2 : 1;
}

// Tesseract wants plain 8-bit channels. Transparent pixels are painted over white first: a conversion
// alone would turn them black and hide dark text on a transparent background.
QImage prepareForRecognition(const QImage& image, int scale)
{
    QImage flat(image.size() * scale, QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(flat.rect(), image);
    painter.end();
    return flat.convertToFormat(QImage::Format_RGB888);
}

struct TesseractText {
    void operator()(char* text) const { delete[] text; }
};
using TesseractString = std::unique_ptr<char[], TesseractText>;

QStringList recognizedLines(tesseract::TessBaseAPI& api)
{
    QStringList lines;
    std::unique_ptr<tesseract::ResultIterator> iterator(api.GetIterator());
    if (!iterator) {
        return lines;
    }
    do {
        const TesseractString text(iterator->GetUTF8Text(tesseract::RIL_TEXTLINE));
        if (!text) {
            continue;
        }
        // A text line can still hold line breaks of its own; each becomes a line of the result.
        for (const QString& part : QString::fromUtf8(text.get()).split(QLatin1Char('\n'))) {
            const QString line = part.trimmed();
            if (!line.isEmpty()) {
                lines.append(line);
            }
        }
    } while (iterator->Next(tesseract::RIL_TEXTLINE));
    return lines;
}

// Tesseract's OpenMP loops start a team of spinning threads for every line. Recognitions already run on
// worker threads of their own, and on a busy machine those teams made each one many times slower while using
// many times the processor time (several recognitions at once spun dozens of threads), so OpenMP runs
// everything on the calling thread. OpenMP keeps these settings per thread, so every thread that recognises
// sets them before it calls Tesseract. Nothing else in the program uses OpenMP.
void keepOpenMpOnThisThread()
{
    omp_set_max_active_levels(0);
    omp_set_num_threads(1);
}

// The trained data files in the folder, by name: what installing or removing a language package changes.
QStringList trainedDataFiles(const QString& directory)
{
    if (directory.isEmpty()) {
        return {};
    }
    return QDir(directory).entryList({ QStringLiteral("*.traineddata") }, QDir::Files, QDir::Name);
}

QString languageSpecification(const QStringList& requested, const QStringList& installed)
{
    QStringList languages{ englishLanguage };
    QStringList missing;
    for (const QString& language : requested) {
        if (languages.contains(language)) {
            continue;
        }
        if (installed.contains(language)) {
            languages.append(language);
        } else {
            missing.append(language);
        }
    }
    if (!missing.isEmpty()) {
        qCInfo(lcRecognition) << "Skipping recognition languages that are not installed:" << missing;
    }
    return languages.join(QLatin1Char('+'));
}

} // namespace

TesseractTextRecognizer::TesseractTextRecognizer(QString tessdataDirectory)
    : m_requestedDirectory(std::move(tessdataDirectory))
{
}

TesseractTextRecognizer::InstalledData TesseractTextRecognizer::discoverInstalledData() const
{
    InstalledData data;
    tesseract::TessBaseAPI api;
    const QByteArray directory = m_requestedDirectory.toLocal8Bit();
    if (api.Init(directory.isEmpty() ? nullptr : directory.constData(), "eng", tesseract::OEM_LSTM_ONLY) != 0) {
        return data;
    }
    data.dataDirectory = QString::fromLocal8Bit(api.GetDatapath());
    data.trainedDataFiles = trainedDataFiles(data.dataDirectory);
    std::vector<std::string> languages;
    api.GetAvailableLanguagesAsVector(&languages);
    for (const std::string& language : languages) {
        data.installed.append(QString::fromStdString(language));
    }
    return data;
}

TesseractTextRecognizer::InstalledData TesseractTextRecognizer::installedData(bool reread) const
{
    keepOpenMpOnThisThread();
    const std::lock_guard lock(m_mutex);
    if (reread || !m_data || m_data->installed.isEmpty()
        || trainedDataFiles(m_data->dataDirectory) != m_data->trainedDataFiles) {
        const bool wasUsable = !m_data || !m_data->installed.isEmpty();
        m_data = discoverInstalledData();
        if (m_data->installed.isEmpty() && wasUsable) {
            qCWarning(lcRecognition) << "Text recognition is unavailable: English trained data cannot be loaded";
        }
    }
    return *m_data;
}

QStringList TesseractTextRecognizer::installedLanguages() const
{
    return installedData(true).installed;
}

std::optional<QString> TesseractTextRecognizer::recognizeText(
    const QImage& image, const QStringList& tesseractLanguages)
{
    if (image.isNull()) {
        return std::nullopt;
    }
    keepOpenMpOnThisThread();
    const InstalledData data = installedData(false);
    if (data.installed.isEmpty()) {
        return std::nullopt;
    }

    tesseract::TessBaseAPI api;
    const QByteArray directory = data.dataDirectory.toLocal8Bit();
    const QByteArray languages = languageSpecification(tesseractLanguages, data.installed).toLatin1();
    if (api.Init(directory.constData(), languages.constData(), tesseract::OEM_LSTM_ONLY) != 0) {
        qCWarning(lcRecognition) << "Tesseract could not load the languages" << languages;
        return std::nullopt;
    }

    const int scale = upscaleFactor(image.size());
    const QImage prepared = prepareForRecognition(image, scale);
    api.SetImage(
        prepared.constBits(), prepared.width(), prepared.height(), 3, static_cast<int>(prepared.bytesPerLine()));
    api.SetSourceResolution(assumedScreenDpi * scale);
    if (api.Recognize(nullptr) != 0) {
        qCWarning(lcRecognition) << "Tesseract failed to recognise an image of size" << image.size();
        return std::nullopt;
    }

    const QStringList lines = recognizedLines(api);
    if (lines.isEmpty()) {
        return std::nullopt;
    }
    return lines.join(QLatin1Char('\n'));
}
