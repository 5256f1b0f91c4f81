// The toolkit's floor for the start-up benchmark: a minimal Qt Widgets program that shows one
// phone-sized window with a line of text and quits after its first paint.

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>

namespace {

class QuitAfterFirstPaint : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QLabel window(QStringLiteral("Tolvane.Ai"));
    window.setAlignment(Qt::AlignCenter);
    window.resize(390, 844);
    QuitAfterFirstPaint probe;
    window.installEventFilter(&probe);
    window.show();
    return QApplication::exec();
}
