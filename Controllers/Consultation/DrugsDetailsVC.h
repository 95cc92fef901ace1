#pragma once

#include "Models/Consultation/MedicineMod.h"

#include <QWidget>
#include <memory>

class QLabel;

// A medicine's introduction on a small card over a dimmed window; the card's cross removes it. Laid
// on the window that shows the picker, not presented.
class DrugsDetailsVC final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCardWidth = 300;
    static constexpr int kSmallCardHeight = 150;

    explicit DrugsDetailsVC(QWidget* window);

    void setMedModel(std::shared_ptr<MedicineMod> medicine) { m_medModel = std::move(medicine); }
    const std::shared_ptr<MedicineMod>& medModel() const { return m_medModel; }
    // Builds the card for the medicine and shows it over the whole window.
    void initFristView();
    void removeViewTap();

    QWidget* fristView() const { return m_fristView; }
    QWidget* card() const { return m_card; }
    QLabel* bodyLabel() const { return m_body; }

private:
    std::shared_ptr<MedicineMod> m_medModel;
    QWidget* m_fristView = nullptr;
    QWidget* m_card = nullptr;
    QLabel* m_body = nullptr;
};
