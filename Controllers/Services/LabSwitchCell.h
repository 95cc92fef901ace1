#pragma once

#include "Models/Services/DocSevListModel.h"
#include "Models/Services/PublicModel.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TableView.h"

#include <QLabel>
#include <memory>

namespace platform {
class Button;
} // namespace platform

// What a catalogue row tells its screen.
class swichDelegate {
public:
    virtual ~swichDelegate() = default;
    // `service` is the row's service, none while the doctor has not opened it.
    virtual void swichValueChanged(platform::Switch* swich, const PublicModel& publicModel,
        const std::shared_ptr<DocSevListModel>& docSevListModel)
        = 0;
    virtual void clickAddServerBtn() { }
};

// A row of the catalogue screen: the service's picture, name and description with a switch that is
// on while the doctor has the service; the last row, the custom service, has an add button instead.
class LabSwitchCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "LabSwitchCell";
    static constexpr int kPictureSide = 60;

    explicit LabSwitchCell(QWidget* parent = nullptr);

    void setDelegate(swichDelegate* delegate) { m_delegate = delegate; }
    // Fills the row of `section` from its catalogue entry and the doctor's services; the last section
    // of `dataList` is the add row.
    void cellBinData(const PublicModel& publicModel, const QList<DocSevListModel>& docSevListAry, int section,
        const QList<PublicModel>& dataList);

    // The row's service among the doctor's: the first opened one whose `service_id` is the entry's `id`.
    static std::shared_ptr<DocSevListModel> serviceOf(const PublicModel& entry, const QList<DocSevListModel>& services);
    static int heightFor(const PublicModel& entry, int width);

    QLabel* pictureView() const { return m_picture; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* descriptionLabel() const { return m_description; }
    platform::Switch* swich() const { return m_switch; }
    platform::Button* addButton() const { return m_addButton; }

    void layoutSubviews() override;

private:
    QLabel* m_picture;
    QLabel* m_title;
    QLabel* m_description;
    platform::Switch* m_switch;
    platform::Button* m_addButton;
    QWidget* m_line;
    swichDelegate* m_delegate = nullptr;
    PublicModel m_entry;
    std::shared_ptr<DocSevListModel> m_service;
};
