#pragma once

#include "Controllers/Orders/Detail/DetailRowParts.h"
#include "Models/Orders/MessageAdviceModel.h"
#include "Platform/ui/TableViewCell.h"

#include <QLabel>
#include <QStringList>
#include <memory>

class MsgCell;

class msgDelegate {
public:
    virtual ~msgDelegate() = default;
    virtual void postWithMsgCell(MsgCell* cell, int selectedIndex, const QStringList& imgAry)
    {
        (void)cell;
        (void)selectedIndex;
        (void)imgAry;
    }
};

// One order message: the sender with a role badge and the time, the text, and up to four pictures.
class MsgCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "MsgCell";
    static constexpr int kAvatarSide = 30;
    explicit MsgCell(QWidget* parent = nullptr);

    // Writes a time given with "-" back into the message with "/", as the rows read it.
    void fillDataWithCellInfo(MessageAdviceModel& message);
    void setMsgDelegate(msgDelegate* delegate) { m_delegate = delegate; }
    void imgBtnAction(int index);

    const QStringList& imgAry() const { return m_images; }
    DetailRowParts::PictureStrip& pictures() { return *m_strip; }

    QLabel* userHeadImg;
    QLabel* userNameLab;
    QLabel* roleLab;
    QLabel* msgLab;
    QLabel* dateLab;
    QWidget* lineView;

private:
    std::unique_ptr<DetailRowParts::PictureStrip> m_strip;
    QStringList m_images;
    msgDelegate* m_delegate = nullptr;
};
