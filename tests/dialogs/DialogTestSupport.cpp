/*
 * Drives windows for the dialog tests and reads back what they stored. StoredLine gives the file's
 * raw text, with any quotes, while StoredValue has QSettings decode it.
 */
#include "DialogTestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QSettings>
#include <QTest>
#include <QWidget>

#include "TestSupport.h"

QByteArray StoredLine(const QByteArray& key) {
  for (const QByteArray& line : SettingsFileContents().split('\n')) {
    // Splitting at the line feed leaves the carriage return of a CRLF ending on the line.
    const QByteArray text = line.endsWith('\r') ? line.chopped(1) : line;
    // The "=" keeps a key from matching a longer one that starts with it.
    if (text.startsWith(key + '=')) return text.mid(key.size() + 1);
  }
  return {};
}

QString StoredValue(const QString& key) {
  QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("mf_noctil"));
  return store.value(QStringLiteral("setting/") + key).toString();
}

void ShowOnScreen(QWidget* window) {
  window->move(40, 40);
  window->show();
  if (!QTest::qWaitForWindowExposed(window)) qFatal("the window did not come up");
}

void PointAt(QWidget* widget) {
  QTest::mouseMove(widget->window(), QPoint(0, 0));
  QTest::mouseMove(widget);
}

void TypeText(QWidget* widget, const QString& text) {
  for (QChar c : text) {
    if (c.unicode() < 0x80) {
      QTest::keyClick(widget, c.toLatin1());
    } else {
      QInputMethodEvent commit;
      commit.setCommitString(QString(c));
      QCoreApplication::sendEvent(widget, &commit);
    }
  }
}

void DeleteUnloadedWindows() {
  // The null receiver stands for all objects; other kinds of posted events stay queued.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
