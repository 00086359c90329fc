// The print options dialog shows the selection's state under the control
// names and forwards its clicks.
#include "posterfixture.h"

#include "print/forms/printselectform.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST_F(PosterTest, TheOptionsDialogHasEveryControlUnderItsName)
{
    TPrintSelectForm form(*Main);
    form.Selection.lGleis = QStringLiteral("Gleis 1");
    form.FormShow();
    EXPECT_TRUE(form.windowTitle().startsWith(QStringLiteral("Report Voreinstellungen: ")));
    for (const char *name : {"lGleis", "eHoehe", "eBreite", "eMaxRows", "cbHeader", "cbLegende", "cbDinA4",
                             "TTrackStretch", "rbLanguage", "Button1", "btPrint", "gbEPS", "eWerbung", "btOpen",
                             "btEPSPrint", "EpsTimer", "meEPSDruck", "meSammelTVX", "ReloadIni1", "cbCmyk"})
        EXPECT_NE(form.findChild<QObject *>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("lGleis"))->text(), QStringLiteral("Gleis 1"));
    EXPECT_EQ(form.eHoehe->text(), QStringLiteral("1380"));
    EXPECT_EQ(form.eBreite->text(), QStringLiteral("1050"));
    // Trains per sheet as the configuration's MaxTrainsPerPrint (40).
    EXPECT_EQ(form.eMaxRows->text(), QStringLiteral("40"));
    EXPECT_EQ(form.findChild<QTimer *>(QStringLiteral("EpsTimer"))->interval(), 500);
    EXPECT_FALSE(form.TTrackStretch->isEnabled());
    EXPECT_TRUE(form.gbEPS->isHidden());
    EXPECT_EQ(form.btEPSPrint->text(), QStringLiteral("EPS - Druck"));
    EXPECT_EQ(form.Button1->text(), QStringLiteral("Druckerauswahl"));
}

TEST_F(PosterTest, TheDialogsBoxesAndMenuFollowTheSelection)
{
    TPrintSelectForm form(*Main);
    form.FormShow();
    form.cbDinA4->click();
    EXPECT_EQ(form.eHoehe->text(), QStringLiteral("210"));
    EXPECT_EQ(form.eBreite->text(), QStringLiteral("297"));
    EXPECT_EQ(form.eMaxRows->text(), QStringLiteral("15"));
    EXPECT_FALSE(form.eHoehe->isEnabled());
    EXPECT_FALSE(form.cbHeader->isChecked());
    EXPECT_TRUE(form.TTrackStretch->isEnabled());
    form.TTrackStretch->setValue(10);
    EXPECT_EQ(form.Selection.Stretch, 30);
    form.cbHeader->click();
    EXPECT_FALSE(form.cbDinA4->isChecked());
    EXPECT_EQ(form.eHoehe->text(), QStringLiteral("1380"));
    form.meEPSDruck->trigger();
    EXPECT_FALSE(form.gbEPS->isHidden());
}

} // namespace

namespace {

TEST_F(PosterTest, ReloadingTheIniFileReadsTheConfigurationAgain)
{
    TPrintSelectForm form(*Main);
    SetIni("EPS_TOP", "12,5");
    EXPECT_NE(Main->Settings.EPS_TOP, 12.5);
    form.ReloadIni1->trigger();
    EXPECT_EQ(Main->Settings.EPS_TOP, 12.5);
}

} // namespace
