/*
 * Puts the UI widgets into a live world and checks what a click, a setter or a scene-data write
 * does to them. The fixture builds a canvas, a button under it and a recorder on a separate
 * object; the button's onClick is bound to the recorder by name, so an accepted click appends
 * "scene" to the recorder's list. Tests then attach other widgets to the same button object, act
 * through plain methods or through reflection, and compare return values with what the listeners
 * heard. A test that clicks in several rounds has to empty the list between them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/EngineFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace cab {

// Records what scene-bound listeners were called with.
class ClickRecorder final : public Component {
public:
    std::vector<std::string> calls;
    void Note(std::string what) { calls.push_back(std::move(what)); }
    // The scene binding finds Note by this registered string, so it has to match the "method"
    // entry that SetUp writes into onClick.
    CAB_COMPONENT(ClickRecorder, Component) { t.Method("Note", &ClickRecorder::Note); }
};

namespace {

class UiWidgetsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Register<ClickRecorder>();
        canvas = world->CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        recorderObject = world->CreateObject("Recorder");
        recorder = recorderObject->AddComponent<ClickRecorder>();
        // Being a child of the canvas matters: the "parent inactive" case blocks the button by
        // switching the canvas off.
        buttonObject = world->CreateObject("Play", &canvas->transform());
        buttonObject->AddComponent<RectTransform>();
        button = buttonObject->AddComponent<Button>();
        // As a scene file binds it.
        WriteField(*button, "onClick", Json::parse(R"([{"target": "Recorder", "component": "ClickRecorder",
                                                         "method": "Note", "arg": "scene"}])"));
    }

public:  // the case table below reaches them through lambdas
    SceneObject* canvas = nullptr;
    SceneObject* recorderObject = nullptr;
    ClickRecorder* recorder = nullptr;
    SceneObject* buttonObject = nullptr;
    Button* button = nullptr;
};

TEST_F(UiWidgetsTest, ButtonCallsSceneListenersThenRuntimeOnesAndRemoveAllKeepsTheSceneOnes) {
    auto* calls = &recorder->calls;
    int first = button->onClick.AddListener([calls] { calls->push_back("runtime 1"); });
    button->onClick.AddListener([calls] { calls->push_back("runtime 2"); });
    // A positive id leaves 0 free to mean that no listener has been added yet, which is how the
    // next test starts its variable.
    EXPECT_GT(first, 0);

    EXPECT_TRUE(button->Click());
    // Scene listeners run before runtime ones, and runtime ones in the order they were added.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"scene", "runtime 1", "runtime 2"}));

    button->onClick.RemoveAllListeners();
    recorder->calls.clear();
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"scene"});
    EXPECT_EQ(button->onClick.GetPersistentEventCount(), 1u);
    EXPECT_EQ(button->onClick.RuntimeListenerCount(), 0u);
}

TEST_F(UiWidgetsTest, ListenerRemovingItselfDuringAClickDoesNotDisturbTheOthers) {
    auto* calls = &recorder->calls;
    UiEvent& ev = button->onClick;
    int self = 0;
    // The id exists only once AddListener has returned, so self is captured by reference and read
    // at click time; a copy would still hold 0 and remove nothing.
    self = ev.AddListener([&ev, &self, calls] {
        calls->push_back("once");
        ev.RemoveListener(self);
    });
    ev.AddListener([calls] { calls->push_back("always"); });
    button->Click();
    button->Click();
    // The first click gives scene, once, always: removing an entry in mid-call must not make the
    // event skip the one after it. The second click gives scene, always.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"scene", "once", "always", "scene", "always"}));
}

TEST_F(UiWidgetsTest, ClickIsRefusedWhenAPlayerCouldNotPressTheButton) {
    struct Case {
        const char* name;
        // Plain function pointers can hold only lambdas without captures, so the fixture is passed
        // in as an argument.
        void (*block)(UiWidgetsTest&);
        void (*unblock)(UiWidgetsTest&);
    } cases[] = {
        {"not interactable", [](UiWidgetsTest& t) { t.button->interactable = false; },
         [](UiWidgetsTest& t) { t.button->interactable = true; }},
        {"object inactive", [](UiWidgetsTest& t) { t.buttonObject->SetActive(false); },
         [](UiWidgetsTest& t) { t.buttonObject->SetActive(true); }},
        {"parent inactive", [](UiWidgetsTest& t) { t.canvas->SetActive(false); },
         [](UiWidgetsTest& t) { t.canvas->SetActive(true); }},
        {"component disabled", [](UiWidgetsTest& t) { t.button->SetEnabled(false); },
         [](UiWidgetsTest& t) { t.button->SetEnabled(true); }},
    };
    int runtime = 0;
    button->onClick.AddListener([&runtime] { ++runtime; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case ended with an accepted click, so both records are emptied before the
        // refusal is checked.
        recorder->calls.clear();
        runtime = 0;
        c.block(*this);
        EXPECT_FALSE(button->Click());
        EXPECT_EQ(CallMethod(*button, "Click"), Json(false));  // the same rule for scene data and automation
        EXPECT_TRUE(recorder->calls.empty());
        EXPECT_EQ(runtime, 0);
        // Lifting the one block and clicking again shows that nothing else caused the refusal, and
        // leaves the button usable for the next case.
        c.unblock(*this);
        EXPECT_TRUE(button->Click());
        EXPECT_EQ(runtime, 1);
    }
}

TEST_F(UiWidgetsTest, ClonedButtonKeepsItsSceneListenersButNotRuntimeOnes) {
    int runtime = 0;
    button->onClick.AddListener([&runtime] { ++runtime; });
    // The bound target lies outside the copied object, so the clone's scene listener reports to
    // the same recorder as the original's.
    SceneObject* clone = world->Instantiate(*buttonObject, &canvas->transform());
    Button* copy = clone->GetComponent<Button>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->onClick.GetPersistentEventCount(), 1u);
    EXPECT_EQ(copy->onClick.RuntimeListenerCount(), 0u);
    EXPECT_TRUE(copy->Click());
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"scene"});
    EXPECT_EQ(runtime, 0);
}

TEST_F(UiWidgetsTest, SceneListenerWhoseTargetIsGoneIsSkipped) {
    int runtime = 0;
    button->onClick.AddListener([&runtime] { ++runtime; });
    // From here on recorder and recorderObject must not be touched, which is why this test counts
    // in a local variable.
    world->Destroy(recorderObject);
    // The result tells whether the button accepted the press, not whether each bound listener
    // could be reached.
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(runtime, 1);
}

TEST_F(UiWidgetsTest, ImageFillAmountIsClampedByTheSetterAndTheReflectedProperty) {
    Image* image = buttonObject->AddComponent<Image>();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float in, out;
    } cases[] = {{-0.5f, 0}, {0, 0},   {0.25f, 0.25f}, {1, 1},
                 {1.7f, 1},  {inf, 1}, {-inf, 0},      {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        // Starting from 0.5, which is no expected result in the table, exposes a setter that
        // ignores its input instead of clamping it.
        image->SetFillAmount(0.5f);
        image->SetFillAmount(c.in);
        EXPECT_EQ(image->fillAmount(), c.out);
        // JSON numbers cannot express infinity or NaN, so those inputs go through the setter only.
        if (std::isfinite(c.in)) {
            image->SetFillAmount(0.5f);
            WriteField(*image, "fillAmount", c.in);
            EXPECT_EQ(image->fillAmount(), c.out);
        }
    }
    // The last case was NaN, which the setter turned into 0, so the reflected read has to give 0
    // as well.
    EXPECT_EQ(image->GetClass().FindField("fillAmount")->Read(static_cast<Object*>(image)), Json(0.0f));
}

TEST_F(UiWidgetsTest, SetNativeSizeSizesTheRectToTheSpritesPixels) {
    auto* rt = buttonObject->GetComponent<RectTransform>();
    // The anchors start apart, so finding them equal later proves that SetNativeSize moved
    // anchorMax onto anchorMin.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    Image* image = buttonObject->AddComponent<Image>();

    image->SetNativeSize();  // no sprite: nothing changes
    EXPECT_EQ(rt->anchorMax, Vector2(1, 1));

    // The pixel buffer needs four bytes per pixel: 6 x 4 pixels take 96 bytes.
    image->sprite = Sprite::FromTexture(Texture::FromPixels(6, 4, std::vector<uint8_t>(6 * 4 * 4)), "star");
    image->SetNativeSize();
    EXPECT_EQ(rt->anchorMax, rt->anchorMin);
    EXPECT_EQ(rt->sizeDelta, Vector2(6, 4));
    // With the anchors together the size comes from sizeDelta alone, so the rect measures 6 by 4
    // on screen.
    EXPECT_EQ(rt->ScreenRect().size(), Vector2(6, 4));
}

TEST_F(UiWidgetsTest, TextLinksAreClickedByNameOnlyWhenTheTextHasThem) {
    Text* text = buttonObject->AddComponent<Text>();
    CallMethod(*text, "SetText",
               std::string(R"(Read the <link="terms">terms</link> and <link=privacy>policy</link>)"));
    // The tag accepts a quoted name as well as a bare one, and names come back in text order
    // without their quotes.
    EXPECT_EQ(text->Links(), (std::vector<std::string>{"terms", "privacy"}));

    std::vector<std::string> clicked;
    text->onLinkClicked.Add([&clicked](const std::string& name) { clicked.push_back(name); });
    EXPECT_TRUE(text->ClickLink("privacy"));
    EXPECT_FALSE(text->ClickLink("cookies"));
    text->richText = false;  // markup shown as typed: no links to click
    EXPECT_FALSE(text->ClickLink("terms"));
    // Rich text is switched back on so that the next refusal can come only from the inactive
    // object.
    text->richText = true;
    buttonObject->SetActive(false);
    EXPECT_FALSE(text->ClickLink("terms"));
    // Of the four attempts only "privacy" was accepted; a refused click returns false and raises
    // no event.
    EXPECT_EQ(clicked, std::vector<std::string>{"privacy"});

    text->text = "<link=\"broken";  // unterminated tag: no link, no overrun
    EXPECT_TRUE(text->Links().empty());
}

TEST_F(UiWidgetsTest, SliderValueSetBeforeItsRangeKeepsWhatTheSceneMeant) {
    Slider* slider = buttonObject->AddComponent<Slider>();
    // The value arrives before maxValue, in whatever order scene data lists them, so it must not
    // be cut to the old range for good: 7 has to survive until the maximum becomes 10.
    WriteField(*slider, "value", 7);
    WriteField(*slider, "maxValue", 10);
    EXPECT_EQ(slider->value(), 7);
    std::vector<float> heard;
    slider->onValueChanged.Add([&heard](float v) { heard.push_back(v); });
    slider->SetValue(12);  // clamped to 10
    slider->SetValue(15);  // still 10: no change to report
    slider->wholeNumbers = true;
    slider->SetValue(3.6f);
    // Setting 12 moves 7 to 10 and is heard; 15 clamps to the same 10 and is silent; with whole
    // numbers on, 3.6 rounds to 4 and is heard.
    EXPECT_EQ(heard, (std::vector<float>{10, 4}));
    // On the range 0 to 10 the value 4 sits at 0.4.
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.4f);
}

TEST_F(UiWidgetsTest, ToggleFlipsOnClickOnlyWhenInteractable) {
    Toggle* toggle = buttonObject->AddComponent<Toggle>();
    std::vector<bool> heard;
    toggle->onValueChanged.Add([&heard](bool on) { heard.push_back(on); });
    EXPECT_TRUE(toggle->Click());
    toggle->interactable = false;
    EXPECT_FALSE(toggle->Click());
    toggle->SetIsOn(true);  // code may still set it
    // One entry only: the first click turned the toggle on, the second was refused, and
    // SetIsOn(true) found it already on, so there was no change to report.
    EXPECT_EQ(heard, std::vector<bool>{true});
    EXPECT_TRUE(toggle->isOn);
}

}  // namespace
}  // namespace cab
