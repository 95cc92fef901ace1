#pragma once

#include "Controllers/Utils/Cells/BaseCell.h"
#include "Controllers/Utils/Widgets/InsetsLabel.h"

#include <QLabel>
#include <QPointer>

class BaseInfo;
class ClinicModel;
class DoctorInfoModel;

// A service row of the skeletal services list: picture with the custom badge, name, audit label,
// address, price and the catalogue's description. Filled from a doctor's or a clinic's service; the
// second argument of the fills is not read.
class ServerCell final : public BaseCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "ServerCell";
    static constexpr int kPictureSide = 60;

    explicit ServerCell(QWidget* parent = nullptr);

    // The clinic form also shows the service's address under the name.
    void fillDateWithInfo(const BaseInfo& service, const ClinicModel* clinicModel);
    void fillDateWithInfo(const BaseInfo& service, const DoctorInfoModel* doctorInfoModel);
    // The two texts joined, the first in green, as rich text; plain when either is "null".
    static QString fillWithaString(const QString& first, const QString& second);

    // As laid out now: the picture's bottom plus 10, grown under a description.
    int rowHeight() const { return m_rowHeight; }

    QLabel* headImg() const { return m_headImg; }
    QLabel* layerImgView() const { return m_layerImgView; }
    QLabel* severContentLab() const { return m_severContentLab; }
    InsetsLabel* publishLab() const { return m_publishLab; }
    QLabel* addressLab() const { return m_addressLab; }
    QLabel* priceLab() const { return m_priceLab; }
    QLabel* accView() const { return m_accView; }
    QLabel* custom() const { return m_custom; }
    QLabel* customTitle() const { return m_customTitle; }
    QLabel* customTitLab() const { return m_customTitLab; }

private:
    void fill(const BaseInfo& service, bool withAddress);

    QLabel* m_headImg;
    QLabel* m_layerImgView;
    QLabel* m_severContentLab;
    InsetsLabel* m_publishLab;
    QLabel* m_addressLab;
    QLabel* m_priceLab;
    QLabel* m_accView;
    QLabel* m_custom;
    QLabel* m_customTitle;
    QLabel* m_customTitLab;
    int m_rowHeight = kPictureSide + 20;
};
