/*
 * Describes the content test types to a type registry, binding each content name to a member. The
 * enum, interface, assets and records come first, then the components whose fields use them. A
 * member that is not listed here, such as `raiseCount`, is not declared as content.
 */
#include "support/ContentTestTypes.h"

#include "platform/content/TypeRegistry.h"

namespace testing_support {

using platform::TypeRegistry;

void RegisterContentTestTypes(TypeRegistry& r) {
    r.Enum<TestDirection>("TestDirection", {{"FORWARD", TestDirection::FORWARD},
                                            {"RIGHT", TestDirection::RIGHT},
                                            {"LEFT", TestDirection::LEFT}});
    // The interface has no fields, so only its name is declared; it is the type behind the
    // `listener` reference.
    r.Name<ITestListener>("ITestListener");
    r.DataAsset<TestEvent>("TestEvent").Field("logRaise", &TestEvent::logRaise);
    // The loader turns the whole file into samples, so a file holding "abc" gives a clip whose
    // `samples` is "abc". An empty file is refused with a null result and a reason in `error`,
    // which lets tests reach the failure path of a loader.
    r.FileAsset(".clip", [](const std::string& bytes, std::string& error) -> std::shared_ptr<platform::Asset> {
        if (bytes.empty()) {
            error = "an empty clip";
            return nullptr;
        }
        auto clip = std::make_shared<TestClip>();
        clip->samples = bytes;
        return clip;
    });
    r.Record<TestMidPoints>("TestMidPoints").Field("MidPoints", &TestMidPoints::MidPoints);
    // Nests the record declared just above through `centre`, and lists of slot references beside
    // it.
    r.Record<TestIntersection>("TestIntersection")
        .Field("RoadDatas", &TestIntersection::RoadDatas)
        .Field("Sources", &TestIntersection::Sources)
        .Field("centre", &TestIntersection::centre);
    r.Component<TestSlot>("TestSlot")
        .Field("IntersectionNo", &TestSlot::IntersectionNo)
        .Field("Forward", &TestSlot::Forward)
        .Field("CurveRadiusMultiplier", &TestSlot::CurveRadiusMultiplier)
        .Field("handleLengths", &TestSlot::handleLengths)
        .Field("UseBezierCurve", &TestSlot::UseBezierCurve)
        .Field("customMidPoints", &TestSlot::customMidPoints)
        .Field("splineParent", &TestSlot::splineParent)
        .Field("NextSlots", &TestSlot::NextSlots)
        .Field("spawnebleRoadIndicies", &TestSlot::spawnebleRoadIndicies);
    r.Component<TestBaseWidget>("TestBaseWidget")
        .Field("alpha", &TestBaseWidget::alpha)
        .Field("anchor", &TestBaseWidget::anchor);
    // Naming the base brings in its fields, so a TestWidget has `alpha` and `anchor` as well as
    // its own `text`.
    r.Component<TestWidget>("TestWidget").Base<TestBaseWidget>().Field("text", &TestWidget::text);
    // The members written in Awake are left out, as they record what the references held at that
    // moment.
    r.Component<TestEverything>("TestEverything")
        .Field("flag", &TestEverything::flag)
        .Field("count", &TestEverything::count)
        .Field("speed", &TestEverything::speed)
        .Field("percent", &TestEverything::percent)
        .Field("label", &TestEverything::label)
        .Field("direction", &TestEverything::direction)
        .Field("size", &TestEverything::size)
        .Field("cell", &TestEverything::cell)
        .Field("offset", &TestEverything::offset)
        .Field("tint", &TestEverything::tint)
        .Field("target", &TestEverything::target)
        .Field("slot", &TestEverything::slot)
        .Field("listener", &TestEverything::listener)
        .Field("onTap", &TestEverything::onTap)
        .Field("clip", &TestEverything::clip)
        .Field("slotTemplate", &TestEverything::slotTemplate)
        .Field("direcitons", &TestEverything::direcitons)
        .Field("nodes", &TestEverything::nodes)
        .Field("slots", &TestEverything::slots)
        .Field("events", &TestEverything::events)
        .Field("switches", &TestEverything::switches)
        .Field("logs", &TestEverything::logs)
        .Field("intersection", &TestEverything::intersection)
        .Field("Intersections", &TestEverything::Intersections);
}

}  // namespace testing_support
