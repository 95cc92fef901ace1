#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Gift/DocGiftInfoView.h"
#include "Models/Account/DoctorInfoModel.h"

#include <QPointer>
#include <QScrollArea>

// "预览": the desk card as it will be printed, with the good-at text typed so far.
class GiftPreviewVC final : public BaseViewController {
    Q_OBJECT
public:
    explicit GiftPreviewVC(QWidget* parent = nullptr);

    DoctorInfoModel docModel;
    QString goodAtStr;
    DocGiftInfoView* docGiftInfoView() const { return m_docGiftInfoView; }

    // The card's frame on a screen of the width: 20 in from the sides, in the card's 280 × 397 shape.
    static QRect cardFrame(int screenWidth);

protected:
    void viewDidLoad() override;

private:
    QPointer<QScrollArea> m_scroll;
    QPointer<DocGiftInfoView> m_docGiftInfoView;
};
