// The flight's timeline in the window: a flight's record (the meter rising and falling, orders
// served, one expired, one still waiting at the end) drawn on the timeline panel over the result,
// checked pixel by pixel for the meter's columns and each order's bar in its outcome's colour, in
// order along the time axis. CABINORA_SHOT_DIR keeps the picture (the README's).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "FlightWindowFixture.h"
#include "WindowFixture.h"
#include "frontend/Screenshot.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "progression/TimelineView.h"
#include "service/FlightTimeline.h"

namespace cab::testing {
namespace {

class WindowTimelineTest : public FlightWindowFixture {
protected:
    // The centre of a widget in the picture (top-left origin).
    static std::array<int, 2> Centre(SceneObject& o) {
        Rect r = o.GetComponent<RectTransform>()->ScreenRect();
        return {int(r.x + r.width / 2), int(float(Screen::height) - (r.y + r.height / 2))};
    }
    static bool Near(Rgb p, const Color& c, int tolerance = 40) {
        return std::abs(p.r - int(c.r * 255)) <= tolerance && std::abs(p.g - int(c.g * 255)) <= tolerance &&
               std::abs(p.b - int(c.b * 255)) <= tolerance;
    }
};

TEST_F(WindowTimelineTest, TheResultOpensTheFlightsTimelineDrawnInTheHudsStyle) {
    Tick(5);
    FlightTimeline* t = FlightTimeline::instance.Get();
    ASSERT_NE(t, nullptr) << "the flight keeps no timeline";
    // A flight of 150 s: the meter climbs with the serves, dips at the expiry.
    t->elapsed = 150;
    t->satisfaction.clear();
    for (int s = 0; s <= 150; ++s)
        t->satisfaction.push_back(s < 100 ? 0.1f + 0.7f * float(s) / 100 : 0.8f - 0.3f * float(s - 100) / 50);
    t->orders = {
        {"Water", 0, 5, 12, 30, TimelineOrder::Served},
        {"Tea", 1, 20, 40, 65, TimelineOrder::Served},
        {"Coffee", 2, 50, -1, 95, TimelineOrder::Expired},
        {"Sandwich", 3, 70, 80, 110, TimelineOrder::Served},
        {"Cookies", 4, 120, -1, -1, TimelineOrder::Waiting},
    };
    // The flight ends: its result, and on it the way to the timeline.
    Find("Overlay/ObjectivePanel")->SetActive(false);
    Find("Overlay/PanelParent")->SetActive(true);
    Find("Overlay/PanelParent/LevelCompletePanel")->SetActive(true);
    Tick();
    SceneObject* open = Find("Overlay/PanelParent/LevelCompletePanel/Card/Timeline");
    ASSERT_TRUE(open && open->activeInHierarchy()) << "no way from the result to the timeline";
    ASSERT_TRUE(Find("Overlay/PanelParent/LevelFailPanel/Timeline")) << "nor from the failed flight's";
    ASSERT_TRUE(open->GetComponent<Button>()->Click());
    Tick();
    ASSERT_TRUE(Shown("Overlay/PanelParent/TimelinePanel"));
    EXPECT_EQ(TextOf("Overlay/PanelParent/TimelinePanel/Summary"), "5 orders: 3 served, 1 expired");
    EXPECT_EQ(TextOf("Overlay/PanelParent/TimelinePanel/End"), "2:30");

    fe->RenderFrame(false);
    frontend::PixelImage img = fe->Capture();
    if (const char* dir = std::getenv("CABINORA_SHOT_DIR"); dir && *dir) {
        std::string error;
        frontend::WritePng(img, std::string(dir) + "/timeline.png", error);
    }
    const auto* view = Find("Overlay/PanelParent/TimelinePanel")->GetComponent<TimelineView>();
    // The meter: as many columns as fit, each as high as the meter was, in the meter's green.
    std::vector<SceneObject*> columns;
    for (Transform* c : Find("Overlay/PanelParent/TimelinePanel/Meter")->transform().children())
        columns.push_back(&c->gameObject());
    ASSERT_EQ(columns.size(), size_t(view->maxColumns));
    const auto height = [](SceneObject* o) { return o->GetComponent<RectTransform>()->ScreenRect().height; };
    EXPECT_LT(height(columns.front()), height(columns[columns.size() * 2 / 3]));
    EXPECT_GT(height(columns[columns.size() * 2 / 3]), height(columns.back()));
    for (SceneObject* c : {columns.front(), columns[columns.size() / 2], columns.back()}) {
        auto [x, y] = Centre(*c);
        EXPECT_TRUE(Near(PixelAt(img, x, y), view->meterColor))
            << "no meter column drawn at " << x << "," << y;
    }
    // The orders: each one's end in its outcome's colour, left to right as they were called; the
    // part before it was taken lighter.
    std::vector<SceneObject*> bars, called;
    for (Transform* c : Find("Overlay/PanelParent/TimelinePanel/Orders")->transform().children()) {
        if (c->gameObject().name == "End") bars.push_back(&c->gameObject());
        if (c->gameObject().name == "Called") called.push_back(&c->gameObject());
    }
    ASSERT_EQ(called.size(), 5u);
    {
        auto [x, y] = Centre(*called[2]);  // the coffee that nobody took: a dim red
        const Rgb p = PixelAt(img, x, y);
        EXPECT_GT(p.r, p.g + 30) << p.r << "," << p.g << "," << p.b;
        EXPECT_LT(p.r, int(view->expiredColor.r * 255) - 30) << "not dimmer than the expiry itself";
    }
    ASSERT_EQ(bars.size(), 5u);
    const Color want[] = {view->servedColor, view->servedColor, view->expiredColor, view->servedColor,
                          view->waitingColor};
    int lastX = -1;
    for (size_t i = 0; i < bars.size(); ++i) {
        auto [x, y] = Centre(*bars[i]);
        const Rgb p = PixelAt(img, x, y);
        EXPECT_TRUE(Near(p, want[i]))
            << "order " << i << " at " << x << "," << y << " is " << p.r << "," << p.g << "," << p.b;
        EXPECT_GT(x + int(bars[i]->GetComponent<RectTransform>()->ScreenRect().width), lastX);
        lastX = x;
    }
    // No two bars of the orders overlap (the lanes keep them apart).
    std::vector<Rect> rects;
    for (Transform* c : Find("Overlay/PanelParent/TimelinePanel/Orders")->transform().children())
        if (c->gameObject().name != "End")
            rects.push_back(c->gameObject().GetComponent<RectTransform>()->ScreenRect());
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const Rect& a = rects[i];
            const Rect& b = rects[j];
            const bool overlap = a.x + 0.5f < b.x + b.width && b.x + 0.5f < a.x + a.width &&
                                 a.y + 0.5f < b.y + b.height && b.y + 0.5f < a.y + a.height;
            EXPECT_FALSE(overlap) << "bars " << i << " and " << j << " overlap";
        }

    // Back: the result again.
    ASSERT_TRUE(Find("Overlay/PanelParent/TimelinePanel/Back")->GetComponent<Button>()->Click());
    Tick();
    EXPECT_FALSE(Shown("Overlay/PanelParent/TimelinePanel"));
    EXPECT_TRUE(Shown("Overlay/PanelParent/LevelCompletePanel"));
}

}  // namespace
}  // namespace cab::testing
