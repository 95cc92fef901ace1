/*
 * Lets a test play the map service behind place searches and geocoding. The kit gives ownership of
 * each client to the caller and keeps a QPointer to it, so the lists may hold nulls once clients
 * are destroyed. Requests are only recorded; results reach the app when the test calls an answer
 * method, through the delegate for searches and through the stored completion for geocoders.
 */
#pragma once

#include "Platform/map/MapKit.h"

#include <QList>
#include <QPointer>

namespace fakes {

// A search client that records its requests; the test answers them.
class PlaceSearchFake final : public platform::PlaceSearch {
public:
    explicit PlaceSearchFake(QString key)
        : apiKey(std::move(key))
    {
    }
    void placeSearch(const platform::PlaceSearchRequest& request) override { placeRequests.append(request); }
    void reGeocodeSearch(const platform::ReGeocodeRequest& request) override { reGeocodeRequests.append(request); }

    void answerPlaces(const platform::PlaceSearchRequest& request, const QList<platform::Place>& places)
    {
        // The list's own size goes out beside it, so three places travel with the number 3.
        // Without a delegate the answer is dropped.
        if (delegate())
            delegate()->onPlaceSearchDone(this, request, { int(places.size()), places });
    }
    void answerReGeocode(const platform::ReGeocodeRequest& request, const std::optional<platform::ReGeocode>& result)
    {
        if (delegate())
            delegate()->onReGeocodeSearchDone(this, request, { result });
    }

    QString apiKey;
    QList<platform::PlaceSearchRequest> placeRequests;
    QList<platform::ReGeocodeRequest> reGeocodeRequests;
};

// A geocoder that records what it was asked; the test answers.
class GeocoderFake final : public platform::Geocoder {
public:
    // When reverse is true, location holds the question and address is empty; for a forward
    // request it is the other way round.
    struct Call {
        bool reverse = true;
        platform::Location location;
        QString address;
    };
    void reverseGeocodeLocation(const platform::Location& location, Completion completion) override
    {
        calls.append({ true, location, {} });
        // Only one completion is kept, so the next answer goes to the latest request.
        m_completion = std::move(completion);
    }
    void geocodeAddressString(const QString& address, Completion completion) override
    {
        calls.append({ false, {}, address });
        m_completion = std::move(completion);
    }
    void cancelGeocode() override
    {
        // The completion is taken out before it runs, so isGeocoding() is already false inside it
        // and a request it starts stores its own completion undisturbed. With nothing pending,
        // cancelling does nothing.
        if (Completion done = std::exchange(m_completion, nullptr))
            done({}, platform::GeocodeError::Cancelled);
    }
    bool isGeocoding() const override { return bool(m_completion); }

    bool answer(const QList<platform::Placemark>& placemarks, const std::optional<platform::GeocodeError>& error = {})
    {
        // Emptied first for the same reason as in cancelGeocode(): the completion may start the
        // next request.
        Completion done = std::exchange(m_completion, nullptr);
        if (!done)
            return false;
        done(placemarks, error);
        return true;
    }

    QList<Call> calls;

private:
    Completion m_completion;
};

// The map kit of the tests: hands out fakes and keeps them for the test; draws no places unless the
// test gives it a source.
class MapKitFake final : public platform::MapKit {
public:
    QString apiKey() const override { return key; }
    std::unique_ptr<platform::PlaceSearch> createSearch(const QString& apiKey) override
    {
        auto s = std::make_unique<PlaceSearchFake>(apiKey);
        // Noted before ownership passes to the caller; the entry turns null when the caller
        // destroys the client.
        searches.append(s.get());
        return s;
    }
    std::unique_ptr<platform::Geocoder> createGeocoder() override
    {
        auto g = std::make_unique<GeocoderFake>();
        geocoders.append(g.get());
        return g;
    }
    std::shared_ptr<platform::MapPlaceSource> placeSource() override { return places; }

    PlaceSearchFake* latestSearch() const { return latest(searches); }
    GeocoderFake* latestGeocoder() const { return latest(geocoders); }
    // Answers the newest pending geocoder (reverse or forward); false when none waits.
    bool answerGeocoder(
        const QList<platform::Placemark>& placemarks, const std::optional<platform::GeocodeError>& error = {})
    {
        // Goes from newest to oldest, skipping destroyed and idle geocoders. With three made, the
        // third idle and the second waiting, the second gets the answer.
        for (auto it = geocoders.crbegin(); it != geocoders.crend(); ++it)
            if (*it && (*it)->isGeocoding())
                return (*it)->answer(placemarks, error);
        return false;
    }

    QString key = QStringLiteral("test-map-key");
    // Null until a test sets it, and placeSource() then returns null.
    std::shared_ptr<platform::MapPlaceSource> places;
    QList<QPointer<PlaceSearchFake>> searches;
    QList<QPointer<GeocoderFake>> geocoders;

private:
    template <class T> static T* latest(const QList<QPointer<T>>& list)
    {
        // Destroyed clients leave null entries behind, so the last entry is not enough; the result
        // is null when no client is alive.
        for (auto it = list.crbegin(); it != list.crend(); ++it)
            if (*it)
                return it->data();
        return nullptr;
    }
};

} // namespace fakes
