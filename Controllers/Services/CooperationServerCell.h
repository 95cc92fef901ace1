#pragma once

// TableViewCell.h alone does not compile: its inline tableView() needs the complete TableView.
#include "Models/Clinic/CooperationDivideModel.h"
#include "Platform/ui/AttributedLabel.h"
#include "Platform/ui/TableView.h"

#include <QLabel>

// One cooperative service: picture, name, price, audit badge, and the clinic and doctor lines. It
// sets its own height when filled.
class CooperationServerCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "CooperationServerCell";
    static constexpr int kPictureSide = 60;
    static constexpr int kPriceWidth = 140;

    explicit CooperationServerCell(QWidget* parent = nullptr);

    void fillDataWithModel(const CooperationDivideModel& model);
    // "%1%2" of the caption and the value, the caption in brand green unless either is the text "null";
    // the label takes the text's height at its width.
    static platform::AttributedText fillWithaString(
        const QString& caption, const QString& value, platform::AttributedLabel* label);

    int cellHeight() const { return m_cellHeight; }
    // The height a row filled with the record takes, without making one.
    static int heightForModel(const CooperationDivideModel& model);
    QLabel* headImageView() const { return m_headImageView; }
    QLabel* serverStyleLabel() const { return m_serverStyleLabel; }
    QLabel* priceLabel() const { return m_priceLabel; }
    QLabel* rightImgView() const { return m_rightImgView; }
    platform::AttributedLabel* whosClinicLab() const { return m_whosClinicLab; }
    platform::AttributedLabel* doctorNameLab() const { return m_doctorNameLab; }
    QLabel* dredgeLab() const { return m_dredgeLab; }

private:
    QLabel* m_headImageView;
    QLabel* m_serverStyleLabel;
    QLabel* m_priceLabel;
    QLabel* m_rightImgView;
    platform::AttributedLabel* m_whosClinicLab;
    platform::AttributedLabel* m_doctorNameLab;
    QLabel* m_dredgeLab;
    int m_cellHeight = 0;
};
