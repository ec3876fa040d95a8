#pragma once
// The attribution service without the network: reports are checked and written down.
#include <mutex>

#include "platform/services/Attribution.h"
#include "platform/services/ServiceJournal.h"

namespace cab::services {

class LocalAttribution final : public Attribution {
public:
    LocalAttribution();

    void TrackAdRevenue(const AdRevenue& report) override;

    int SentCount() const;
    int DroppedCount() const;
    const ServiceJournal& Journal() const { return journal_; }

private:
    mutable std::mutex mutex_;
    ServiceJournal journal_;
    int sent_ = 0;
    int dropped_ = 0;
};

}  // namespace cab::services
