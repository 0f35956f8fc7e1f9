// The minimal Qt window with one Chinese caption: what start-up costs once a
// window shows any text at all (the font configuration, the font list, a
// fallback search for the Chinese, the font faces), before a program adds
// anything else of its own.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Captioned Qt window"));
    window.resize(400, 300);
    QLabel caption(QString::fromUtf8("淘宝旺旺："), &window);
    caption.move(7, 72);
    window.show();
    return application.exec();
}
