#include "Preview/FilePreviewView.h"

#include "Extensions/MetadataText.h"
#include "Platform/Pasteboard/TypeRegistry.h"
#include "Widgets/PlainTextLabel.h"
#include "Widgets/SymbolIcon.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

constexpr int iconSide = 64;

QPixmap typeIcon(const QString& type)
{
    const QString name = type.isEmpty() ? QString() : TypeRegistry::iconName(type);
    QIcon icon = name.isEmpty() ? QIcon() : QIcon::fromTheme(name);
    if (icon.isNull()) {
        icon = themeIcon(type == u"public.folder" ? QStringLiteral("folder") : QStringLiteral("text-x-generic"));
    }
    return icon.pixmap(QSize(iconSide, iconSide));
}

} // namespace

FilePreviewView::FilePreviewView(const FilePreview& file, QWidget* parent)
    : QWidget(parent)
    , m_picture(new QLabel(this))
    , m_name(makePlainTextLabel(QFileInfo(file.path).fileName(), this))
    , m_detail(nullptr)
{
    QStringList details;
    if (!file.typeIdentifier.isEmpty()) {
        details.append(TypeRegistry::description(file.typeIdentifier).value_or(QString()));
    }
    if (file.size) {
        details.append(byteCountText(*file.size));
    }
    details.removeAll(QString());
    m_detail = makePlainTextLabel(details.join(QStringLiteral(" \u2022 ")), this, NamedColor::SecondaryLabel);
    m_name->setAlignment(Qt::AlignHCenter);
    m_detail->setAlignment(Qt::AlignHCenter);

    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setPixmap(file.thumbnail ? QPixmap::fromImage(*file.thumbnail) : typeIcon(file.typeIdentifier));
    QFont nameFont = m_name->font();
    nameFont.setWeight(QFont::Medium);
    m_name->setFont(nameFont);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 12);
    layout->addWidget(m_picture, 1);
    layout->addWidget(m_name);
    layout->addWidget(m_detail);
    setAccessibleName(tr("File %1").arg(m_name->text()));
}

QString FilePreviewView::nameText() const
{
    return m_name->text();
}

QString FilePreviewView::detailText() const
{
    return m_detail->text();
}
