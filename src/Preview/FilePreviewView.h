#pragma once

#include "Preview/PreviewContent.h"

#include <QWidget>

class QLabel;

// One copied file: its thumbnail when there is one (else its type's icon), its name, and its kind and size.
// Names are shown as plain text. Main thread only.
class FilePreviewView final : public QWidget {
    Q_OBJECT

public:
    explicit FilePreviewView(const FilePreview& file, QWidget* parent = nullptr);

    QString nameText() const;
    QString detailText() const;

private:
    QLabel* m_picture;
    QLabel* m_name;
    QLabel* m_detail;
};
