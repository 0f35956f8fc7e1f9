// The smallest Qt Widgets program that shows a window: what start-up costs
// before a program adds anything of its own.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal Qt window"));
    window.resize(400, 300);
    window.show();
    return application.exec();
}
