#include "application.h"

#include "artwork.h"
#include "dialogunits.h"
#include "editorsetting.h"
#include "maindialog.h"

#include <QApplication>
#include <QEventLoop>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QSplashScreen>
#include <QTimer>
#include <QTranslator>

namespace {

constexpr int startPictureMilliseconds = 2000;
// The start picture's size in dialog units of the dialogs' font.
constexpr QSize startPictureUnits(167, 187);

void showStartPicture()
{
    const DialogBaseUnits base = dialogBaseUnits(QFont(QStringLiteral("MS Sans Serif"), 8));
    QSplashScreen splash(startPicture(dialogUnitsToPixels(startPictureUnits, base)));
    splash.show();
    splash.repaint();
    // The picture stays painted while it waits; clicks and keys are ignored.
    QEventLoop wait;
    QTimer::singleShot(startPictureMilliseconds, &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    splash.hide();
}

} // namespace

bool loadGermanQtTexts(QTranslator& translator)
{
    return translator.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
           QCoreApplication::installTranslator(&translator);
}

int runKamirWin(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KamirWin"));
    QApplication::setWindowIcon(programIcon());
    QTranslator qtTexts;
    loadGermanQtTexts(qtTexts);

    showStartPicture();

    const QString programFolder = QApplication::applicationDirPath();
    // "KamirWin CONTROL [REPORT [COORDS]]", as a file manager's open-with passes it.
    MainDialog dialog(Services::desktop(),
                      {programFolder, settingsFilePath(programFolder), QApplication::arguments().mid(1)});
    dialog.exec();
    return 0;
}
