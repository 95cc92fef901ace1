#pragma once

#include "Controllers/Base/Palette.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Platform/ui/TableView.h"

#include <QColor>
#include <QLabel>
#include <QPointer>
#include <QWidget>

// The doctor's card at the top of the profile tab: avatar, name, title, subjects, hospital, audit
// state with its coloured frame, and the expert badge. Made anew each time the table asks for it.
class MyHeaderView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 115;
    static constexpr int kBadgeWidth = 20;
    static constexpr auto kDefaultStateText = "审核状态";
    static inline const QColor kLineColor = Palette::kHairline;

    explicit MyHeaderView(QWidget* parent = nullptr);

    void setDocInfoModel(const DoctorInfoModel& model);

    // The audit state's text and colour, or none for a state the card does not know.
    struct StateLook {
        QString text;
        QColor color;
    };
    static std::optional<StateLook> stateLook(qint64 publish);

    QLabel* docImgView;
    QLabel* docNameLab;
    QLabel* positionLab;
    QLabel* departLab;
    QLabel* stateLab;
    QLabel* hospitalLab;
    QWidget* lineView;
    QWidget* topLine;
    QWidget* borderView;
    QWidget* imageHolderView;
    QColor borderColor() const { return m_borderColor; }

private:
    void setBorderColor(const QColor& color);
    QColor m_borderColor { kLineColor };
};

// A table row with the doctor card's labels; no screen shows it.
class MyHeaderCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    explicit MyHeaderCell(QWidget* parent = nullptr);

    QLabel* docImgView;
    QLabel* docNameLab;
    QLabel* positionLab;
    QLabel* departLab;
    QLabel* stateLab;
    QLabel* hospitalLab;
};
