/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#include "ComboBoxAccessible.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPointer>
#include <QWindow>

namespace trafocalc {
namespace {

// One item of a choice list, for screen readers: its text, whether it is the
// current one, and, while the list has the focus, the focus.
class ComboItemAccessible final : public QAccessibleInterface {
public:
    // The row is fixed for life, so after a change to the list the item describes whatever now
    // stands at that row.
    ComboItemAccessible(QComboBox* combo, int row) : combo_(combo), row_(row) {}

    // Turns false when the combo box is destroyed or the list shrinks to `row_` items or fewer.
    bool isValid() const override { return combo_ && row_ < combo_->count(); }
    // A row is not a QObject, so events about it have to be built from the interface, as
    // announceCurrentItem does.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        // windowHandle() is null until the top-level widget has a native window.
        return combo_ && combo_->window() ? combo_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(combo_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        // Only the name is answered; a row past the end gives an empty string instead of reaching
        // itemText.
        return t == QAccessible::Name && isValid() ? combo_->itemText(row_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    // Where the list shows its current item.
    QRect rect() const override {
        return combo_ ? QRect(combo_->mapToGlobal(QPoint(0, 0)), combo_->size()) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        const bool current = isValid() && combo_->currentIndex() == row_;
        s.selectable = s.focusable = true;
        s.selected = current;
        s.focused = current && combo_->hasFocus();
        // Every row reports the same rectangle, the combo box's own, so all but the current one
        // are marked as not showing.
        s.invisible = s.offscreen = !current;
        return s;
    }

private:
    // Becomes null when the combo box is destroyed, which the methods here test before using it.
    QPointer<QComboBox> combo_;
    int row_;
};

} // namespace

ComboBoxAccessible::ComboBoxAccessible(QComboBox* combo)
    : QAccessibleWidget(combo, QAccessible::ComboBox) {}

// The items were registered with Qt by child(), which keeps them until their ids are deleted, so
// they would outlive the list without this loop.
ComboBoxAccessible::~ComboBoxAccessible() {
    for (QAccessible::Id id : items_) {
        QAccessible::deleteAccessibleInterface(id);
    }
}

// Sends the focus event for the current item, not the combo box. It does nothing without an active
// accessibility client, without the keyboard focus or with no selection (index -1). The item's own
// state() reports focused under the same conditions, so event and state agree.
void ComboBoxAccessible::announceCurrentItem(QComboBox* combo) {
    if (!QAccessible::isActive() || !combo->hasFocus() || combo->currentIndex() < 0) {
        return;
    }
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(combo);
    if (QAccessibleInterface* item = list ? list->child(combo->currentIndex()) : nullptr) {
        QAccessibleEvent focus(item, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

QString ComboBoxAccessible::content() const {
    return combo()->currentText();
}

QComboBox* ComboBoxAccessible::combo() const {
    return static_cast<QComboBox*>(widget());
}

int ComboBoxAccessible::childCount() const {
    return combo()->count();
}

// Items are made on first request and kept, so a row keeps its interface and id between calls. The
// vector's size serves as the next row number, which keeps `items_[i]` on row i: with three
// entries and none made yet, the loop adds rows 0, 1 and 2. It never shrinks, so the index is
// checked against the current count first.
QAccessibleInterface* ComboBoxAccessible::child(int index) const {
    if (index < 0 || index >= combo()->count()) {
        return nullptr;
    }
    while (items_.size() < static_cast<std::size_t>(combo()->count())) {
        items_.push_back(QAccessible::registerAccessibleInterface(
            new ComboItemAccessible(combo(), int(items_.size()))));
    }
    return QAccessible::accessibleInterface(items_[static_cast<std::size_t>(index)]);
}

// Finds only items that child() has already made; any other interface gives -1.
int ComboBoxAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (QAccessible::accessibleInterface(items_[i]) == child) {
            return int(i);
        }
    }
    return -1;
}

// The items share one rectangle, so a point could not tell one row from another.
QAccessibleInterface* ComboBoxAccessible::childAt(int, int) const {
    return nullptr;
}

// As Qt's own combo box: its name is the current item. Screen readers take the
// list's caption from the label that names it (its buddy).
QString ComboBoxAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name || t == QAccessible::Value) {
        return combo()->currentText();
    }
    return QAccessibleWidget::text(t);
}

QAccessible::State ComboBoxAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.expandable = true;
    // Expanded means that the popup's view is visible, the same test that doAction uses to choose
    // between opening and closing.
    s.expanded = combo()->view() && combo()->view()->isVisible();
    return s;
}

void* ComboBoxAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) {
        // The cast has to come before the conversion to `void*`: the text interface is a separate
        // base whose address may differ from `this`, and the caller can no longer adjust it.
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QStringList ComboBoxAccessible::actionNames() const {
    return {showMenuAction(), pressAction()};
}

// Both actions toggle the popup, so pressing twice opens and closes it; unknown names are ignored.
void ComboBoxAccessible::doAction(const QString& actionName) {
    if (actionName == showMenuAction() || actionName == pressAction()) {
        if (combo()->view()->isVisible()) {
            combo()->hidePopup();
        } else {
            combo()->showPopup();
        }
    }
}

// Reports an empty range, 0 to 0, for every selection index, so both outputs are always set.
void ComboBoxAccessible::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
}

QRect ComboBoxAccessible::characterRect(int) const {
    return {};
}

// -1 stands for no character at that point, in keeping with the empty rectangles from
// characterRect.
int ComboBoxAccessible::offsetAtPoint(const QPoint&) const {
    return -1;
}

} // namespace trafocalc
