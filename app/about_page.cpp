// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/about_page.h"

#include <QLabel>
#include <QStringList>

#include "app/controls.h"

#ifndef TEMBRIX_VERSION
#define TEMBRIX_VERSION "0"
#endif

namespace tembrix::app {

AboutPage::AboutPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("tsAbout"));
  auto* text = new QLabel(this);
  text->setObjectName(QStringLiteral("laAbout"));
  text->setAlignment(Qt::AlignCenter);
  text->setText(QStringList{tr("Tembrix"), tr("提取 DV 的时间日期，并制作字幕。"), QString(),
                            tr("版本 %1").arg(QStringLiteral(TEMBRIX_VERSION)),
                            tr("本程序是自由软件，使用者自担风险。")}
                    .join(QLatin1Char('\n')));
  text->setGeometry(0, 0, kClientWidth - 6, kClientHeight - kStatusBarHeight - 28);
}

}  // namespace tembrix::app
