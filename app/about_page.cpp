// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/about_page.h"

#include <QComboBox>
#include <QLabel>
#include <QStringList>

#include "app/controls.h"
#include "app/dialogs.h"
#include "app/language.h"

#ifndef TEMBRIX_VERSION
// Shows the program's version and terms and lets the user choose the language of the window. The
// constructor builds the text and a list of two languages, selecting the one in force. Picking an
// entry saves it and tells the user that it applies from the next start, so the open window keeps
// its language.
#define TEMBRIX_VERSION "0"
#endif

namespace tembrix::app {

AboutPage::AboutPage(std::shared_ptr<Dialogs> dialogs, QWidget* parent)
    : QWidget(parent), dialogs_(std::move(dialogs)) {
  setObjectName(QStringLiteral("tsAbout"));
  auto* text = new QLabel(this);
  text->setObjectName(QStringLiteral("laAbout"));
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  text->setText(QStringList{tr("Tembrix"), tr("提取 DV 的时间日期，并制作字幕。"), QString(),
                            tr("版本 %1").arg(QStringLiteral(TEMBRIX_VERSION)),
                            tr("本程序是自由软件，使用者自担风险。")}
                    .join(QLatin1Char('\n')));
  text->setGeometry(0, 0, kClientWidth - 6, kClientHeight - kStatusBarHeight - 28);

  // Each language by its own name. The window shows the one it was started in.
  Label(tr("界面语言"), this, 8, 338);
  auto* language = DropDown(QStringLiteral("cbLanguage"),
                            {QStringLiteral("中文"), QStringLiteral("English")}, 0, this);
  language->setGeometry(112, 334, 100, 22);
  // The texts are written in Chinese: translated ones are English.
  language->setCurrentIndex(tr("界面语言") == QStringLiteral("界面语言") ? 0 : 1);
  SetAccessibleName(language, tr("界面语言"));
  // `activated` comes only from the user's own pick, so selecting the entry above saves nothing
  // and shows no message.
  connect(language, &QComboBox::activated, this, &AboutPage::LanguagePicked);
}

void AboutPage::LanguagePicked(int index) {
  SaveLanguage(index == 1 ? Language::kEnglish : Language::kChinese);
  // Worded in the language just picked; tr() would give the one now running.
  dialogs_->ShowInformation(
      window(), index == 1 ? QStringLiteral("English is used from the next start of Tembrix.")
                           : QStringLiteral("下次启动 Tembrix 时使用中文。"));
}

}  // namespace tembrix::app
