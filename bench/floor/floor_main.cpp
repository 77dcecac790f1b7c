// The floor the program's figures are measured against: the least a Qt Widgets program of
// ours can cost. One 640 x 480 window with one label of Japanese text in IPAGothic at
// 16 pixels, and nothing else.
#include <QApplication>
#include <QFont>
#include <QLabel>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QLabel label(QStringLiteral("夜の時計店で、止まった歯車がふたたび動きはじめる。"));
  QFont font(QStringLiteral("IPAGothic"));
  font.setPixelSize(16);
  label.setFont(font);
  label.setWindowTitle(QStringLiteral("floor"));
  label.setFixedSize(640, 480);
  label.show();
  return application.exec();
}
