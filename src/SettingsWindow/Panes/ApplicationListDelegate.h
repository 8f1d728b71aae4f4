#pragma once

#include <QIcon>
#include <QStyledItemDelegate>

// The rows of a list of applications (the ignore list and the picker of applications to add to it). Applications
// bring icons of any size, or none: the style would give each row a box as large as its icon, so names would start
// wherever their icon ends. Here every application's icon is drawn scaled into one box of the list's icon size, and
// every name starts after that box, in any font and at any scale. Rows that cannot be chosen (the picker's headings)
// are drawn as the style draws them.
class ApplicationListDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The icon an application's row shows: its own, else the generic application icon.
    static QIcon rowIcon(const QIcon& icon);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
