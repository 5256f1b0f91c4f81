#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Tolvane.Ai is being built: the screens are not in place yet."));
    label.setWindowTitle(QStringLiteral("Tolvane.Ai"));
    label.resize(390, 844);
    label.setAlignment(Qt::AlignCenter);
    label.setWordWrap(true);
    label.show();
    return app.exec();
}
