#include "Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QVariant>
#include <QWidget>

#include "ClickLabel.h"

namespace {

// The kind of description a control asked for, kept on the control itself, since Qt
// asks the factory for it only when a screen reader first looks.
const char kKindProperty[] = "mf_accessibleKind";
const QString kButtonKind = QStringLiteral("button");
const QString kTextKind = QStringLiteral("text");

class PictureButtonAccessible : public QAccessibleWidget {
 public:
  explicit PictureButtonAccessible(ClickLabel* label)
      : QAccessibleWidget(label, QAccessible::Button) {
    addControllingSignal(QStringLiteral("Clicked()"));
  }

  QStringList actionNames() const override { return {pressAction()}; }

  void doAction(const QString& action) override {
    if (action == pressAction()) emit static_cast<ClickLabel*>(widget())->Clicked();
  }
};

// Text painted into a surface, offered whole: it changes only as a whole message.
class PaintedTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit PaintedTextAccessible(QWidget* widget)
      : QAccessibleWidget(widget, QAccessible::StaticText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return Whole();
    return QAccessibleWidget::text(kind);
  }

  QString text(int startOffset, int endOffset) const override {
    return Whole().mid(startOffset, endOffset - startOffset);
  }
  int characterCount() const override { return static_cast<int>(Whole().size()); }
  void selection(int, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
  }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
    return {};
  }

 private:
  QString Whole() const { return AccessibleTextOf(widget()); }
};

// The text each accessible text area exposes, by its widget. Kept here rather than as a
// property of the widget: it is set twice for every message, and a property is looked for
// among all of a widget's own by name first. An area's text goes with the area.
QHash<const QWidget*, QString>& AccessibleTexts() {
  static QHash<const QWidget*, QString> texts;
  return texts;
}

void KeepAccessibleText(QWidget* widget, const QString& text) {
  QHash<const QWidget*, QString>& texts = AccessibleTexts();
  if (!texts.contains(widget)) {
    QObject::connect(widget, &QObject::destroyed, [widget] { AccessibleTexts().remove(widget); });
  }
  texts.insert(widget, text);
}

std::function<void(QAccessibleEvent&)>& AnnouncementHook() {
  static std::function<void(QAccessibleEvent&)> hook;
  return hook;
}

void Announce(QAccessibleEvent& event) {
  if (AnnouncementHook()) AnnouncementHook()(event);
  QAccessible::updateAccessibility(&event);
}

QAccessibleInterface* Describe(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return nullptr;
  const QString kind = widget->property(kKindProperty).toString();
  if (kind == kButtonKind) {
    if (auto* label = qobject_cast<ClickLabel*>(widget)) return new PictureButtonAccessible(label);
  }
  if (kind == kTextKind) return new PaintedTextAccessible(widget);
  return nullptr;
}

}  // namespace

void InstallAccessibility() {
  QAccessible::installFactory(Describe);
}

void MakeAccessibleButton(ClickLabel* label, const QString& name) {
  label->setProperty(kKindProperty, kButtonKind);
  label->setAccessibleName(name);
}

void MakeAccessibleText(QWidget* widget, const QString& name) {
  widget->setProperty(kKindProperty, kTextKind);
  widget->setAccessibleName(name);
}

void SetAccessibleText(QWidget* widget, const QString& text) {
  const QString old = AccessibleTextOf(widget);
  if (old == text) return;
  KeepAccessibleText(widget, text);
  // Announced only to someone who listens: with no screen reader, Qt would send nothing.
  if (!QAccessible::isActive() && !AnnouncementHook()) return;
  if (!old.isEmpty()) {
    QAccessibleTextRemoveEvent removed(widget, 0, old);
    Announce(removed);
  }
  if (!text.isEmpty()) {
    QAccessibleTextInsertEvent inserted(widget, 0, text);
    Announce(inserted);
  }
}

void SetAnnouncementHook(std::function<void(QAccessibleEvent&)> hook) {
  AnnouncementHook() = std::move(hook);
}

QString AccessibleTextOf(const QWidget* widget) {
  return AccessibleTexts().value(widget);
}
