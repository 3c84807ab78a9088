/*
 * Loads one scene that names a wide range of component and asset types and checks it in both
 * directions: the values that arrive in memory, and the text the writer produces from them. The
 * fixture registers a test component and writes the scene, with the mesh, material, texture,
 * sprite and sound it names, before the body of a test runs. Tests then load the scene as a
 * template, drop the asset cache, or instantiate the template and fire its stored calls. The
 * remaining tests feed short JSON texts to the reader and compare error lines or saved flags. Type
 * registration goes through the global TypeRegistry, so it isn't private to one test.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/WavFile.h"
#include "platform/content/ContentReader.h"
#include "platform/content/ContentWriter.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/animation/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/TrailEmitter.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "support/ContentFixture.h"

using namespace platform;
using namespace testing_support;

namespace {

// A game-like component with an editor callback list and methods it may call.
class CallReceiver : public Component {
public:
    // Registered under "response", so content can fill it. In the scene its one call targets this
    // same component, which makes the receiver refer to itself by id.
    PersistentCallbackList response;
    // Grows by one entry per call, in call order, so its size and contents show both how many
    // calls ran and in which sequence. It isn't registered as a field, so the scene text holds no
    // trace of it.
    std::vector<std::string> heard;
    void OnPlay() { heard.push_back("play"); }
    void OnMenu() { heard.push_back("menu"); }
};

// Every platform component and asset type, in the writer's canonical form.
const char* kEverything = R"({
  "format": 1,
  "root": {
    "name": "Everything",
    "id": "root",
    "components": [
      {
        "type": "Camera",
        "fields": {
          "fieldOfView": 40,
          "nearClipPlane": 0.5,
          "farClipPlane": 300,
          "isMain": true,
          "backgroundColor": [0.1, 0.2, 0.3, 1]
        }
      },
      {
        "type": "Light",
        "fields": {
          "type": "Point",
          "color": [1, 0.9, 0.8, 1],
          "intensity": 2,
          "range": 25,
          "castShadows": true
        }
      },
      {
        "type": "AudioSource",
        "fields": {
          "clip": "sounds/Beep.wav",
          "volume": 0.5,
          "pitch": 1.25,
          "loop": true,
          "playOnAwake": false
        }
      },
      {
        "type": "Animator",
        "fields": {
          "states": [
            {
              "name": "Idle"
            },
            {
              "name": "Crash",
              "length": 0.75,
              "loop": false
            }
          ],
          "defaultState": "Idle",
          "speed": 1.5
        }
      }
    ],
    "children": [
      {
        "name": "Path",
        "components": [
          {
            "type": "SplinePath",
            "id": "path",
            "fields": {
              "type": "Bezier",
              "points": [
                {
                  "handleOut": [0, 0, 4]
                },
                {
                  "position": [10, 0, 10],
                  "handleIn": [10, 0, 6],
                  "handleOut": [10, 0, 14],
                  "normal": [0, 0, 1]
                }
              ]
            }
          }
        ]
      },
      {
        "name": "Car",
        "layer": 8,
        "components": [
          {
            "type": "SplineFollower",
            "id": "follower",
            "fields": {
              "spline": "path",
              "followSpeed": 12,
              "follow": false
            }
          },
          {
            "type": "BoxCollider",
            "fields": {
              "isTrigger": true,
              "center": [0, 0.5, 0],
              "size": [2, 1, 4]
            }
          },
          {
            "type": "Rigidbody",
            "fields": {
              "isKinematic": true,
              "mass": 1200,
              "useGravity": false,
              "drag": 0.1,
              "angularDrag": 0.5,
              "constraints": ["FreezePositionY", "FreezeRotation"]
            }
          },
          {
            "type": "MeshRenderer",
            "fields": {
              "sharedMaterials": ["materials/Red.json", null],
              "receiveShadows": false,
              "mesh": "meshes/Quad.json"
            }
          },
          {
            "type": "Outline",
            "enabled": false,
            "fields": {
              "color": [1, 0, 0, 1],
              "width": 6
            }
          },
          {
            "type": "TrailEmitter",
            "fields": {
              "sharedMaterials": ["materials/Red.json"],
              "castShadows": false,
              "emitting": false,
              "time": 2,
              "startWidth": 0.3,
              "endWidth": 0,
              "minVertexDistance": 0.25,
              "startColor": [0, 0, 0, 1],
              "endColor": [0, 0, 0, 0]
            }
          },
          {
            "type": "Renderer"
          }
        ],
        "children": [
          {
            "name": "Body",
            "components": [
              {
                "type": "SkinnedMeshRenderer",
                "fields": {
                  "sharedMesh": "meshes/Quad.json"
                }
              }
            ]
          }
        ]
      },
      {
        "name": "Canvas",
        "components": [
          {
            "type": "Canvas",
            "fields": {
              "renderMode": "WorldSpace",
              "referenceResolution": [720, 1280],
              "matchWidthOrHeight": 1,
              "sortingOrder": 2
            }
          },
          {
            "type": "CanvasGroup",
            "fields": {
              "alpha": 0.5,
              "interactable": false,
              "blocksRaycasts": false
            }
          }
        ],
        "children": [
          {
            "name": "Play",
            "position": [10, -200, 0],
            "components": [
              {
                "type": "RectTransform",
                "fields": {
                  "pivot": [0.5, 0],
                  "anchoredPosition": [10, -200],
                  "sizeDelta": [300, 120]
                }
              },
              {
                "type": "Image",
                "id": "playImage",
                "fields": {
                  "color": [1, 1, 0, 1],
                  "sprite": "sprites/Play.json",
                  "fillMethod": "Radial360",
                  "fillOrigin": 2,
                  "fillClockwise": false,
                  "preserveAspect": true,
                  "fillAmount": 0.25
                }
              },
              {
                "type": "Button",
                "fields": {
                  "onClick": [
                    {
                      "target": "receiver",
                      "method": "OnPlay"
                    },
                    {
                      "target": "receiver",
                      "method": "OnMenu"
                    }
                  ],
                  "interactable": false,
                  "targetGraphic": "playImage",
                  "normalColor": [0.9, 0.9, 0.9, 1],
                  "disabledColor": [0.5, 0.5, 0.5, 0.5]
                }
              }
            ]
          },
          {
            "name": "List",
            "components": [
              {
                "type": "RectTransform",
                "id": "listRect",
                "fields": {
                  "sizeDelta": [800, 1200]
                }
              },
              {
                "type": "ScrollRect",
                "id": "scroll",
                "fields": {
                  "content": "contentRect",
                  "viewport": "listRect"
                }
              },
              {
                "type": "RectMask"
              },
              {
                "type": "Graphic",
                "fields": {
                  "raycastTarget": false
                }
              }
            ],
            "children": [
              {
                "name": "Content",
                "position": [0, 600, 0],
                "components": [
                  {
                    "type": "RectTransform",
                    "id": "contentRect",
                    "fields": {
                      "anchorMin": [0, 1],
                      "anchorMax": [1, 1],
                      "pivot": [0.5, 1],
                      "sizeDelta": [0, 400]
                    }
                  },
                  {
                    "type": "VerticalLayoutGroup",
                    "fields": {
                      "paddingLeft": 10,
                      "paddingRight": 20,
                      "paddingTop": 30,
                      "paddingBottom": 40,
                      "spacing": 5,
                      "childControlWidth": false,
                      "fitHeightToContent": false
                    }
                  }
                ],
                "children": [
                  {
                    "name": "Label",
                    "position": [0, -200, 0],
                    "components": [
                      {
                        "type": "RectTransform"
                      },
                      {
                        "type": "Text",
                        "fields": {
                          "text": "LEVEL 1",
                          "fontSize": 48,
                          "alignment": "UpperLeft",
                          "font": "fonts/Bold.ttf",
                          "bold": true,
                          "wrap": false
                        }
                      }
                    ]
                  }
                ]
              }
            ]
          }
        ]
      },
      {
        "name": "Receiver",
        "components": [
          {
            "type": "CallReceiver",
            "id": "receiver",
            "fields": {
              "response": [
                {
                  "target": "receiver",
                  "method": "OnMenu"
                }
              ]
            }
          }
        ]
      }
    ]
  }
}
)";

// GoogleTest builds a new fixture object for each test, so the files below are written again every
// time and a test may change or add files without affecting the next one's setup.
class PlatformTypesTest : public ContentFixture {
protected:
    // Registration has to come before any read that meets the type name "CallReceiver". The order
    // of the two methods matters as well: the error for an unknown method lists them as "OnPlay,
    // OnMenu", and a test compares that line in full.
    PlatformTypesTest() {
        TypeRegistry::Global()
            .Component<CallReceiver>("CallReceiver")
            .Field("response", &CallReceiver::response)
            .Method("OnPlay", &CallReceiver::OnPlay)
            .Method("OnMenu", &CallReceiver::OnMenu);
        // A unit square in the z = 0 plane, built from two triangles. The six indices are split
        // into two submeshes, entries 0 to 2 and 3 to 5. The blend shape has one delta for each of
        // the four vertices, and only vertex 1 moves, by -0.5 in z. No bounds are stored, so the
        // maximum of (1, 1, 0) that a test expects has to come from the vertices.
        WriteFile("meshes/Quad.json", R"({
  "format": 1,
  "asset": "Mesh",
  "fields": {
    "vertices": [[0, 0, 0], [1, 0, 0], [1, 1, 0], [0, 1, 0]],
    "uvs": [[0, 0], [1, 0], [1, 1], [0, 1]],
    "triangles": [0, 2, 1, 0, 3, 2],
    "subMeshes": [{"indexStart": 0, "indexCount": 3}, {"indexStart": 3, "indexCount": 3}],
    "blendShapes": [{"name": "Dent", "deltaVertices": [[0, 0, 0], [0, 0, -0.5], [0, 0, 0], [0, 0, 0]]}]
  }
})");
        // The texture is named by path, which gives the scene a two-step chain: renderer to
        // material, material to texture. The lifetime test depends on this second step.
        WriteFile("materials/Red.json", R"({
  "format": 1,
  "asset": "Material",
  "fields": {
    "shader": "Car",
    "renderQueue": 2000,
    "floats": {"_Glossiness": 0.5},
    "colors": {"_Color": [1, 0, 0, 1]},
    "textures": {"_MainTex": "textures/Paint.json"},
    "keywords": ["DENTS", "METAL"],
    "tags": {"RenderType": "Opaque"}
  }
})");
        // The image file named here isn't written by this constructor; the tests look only at the
        // width stored in this JSON.
        WriteFile("textures/Paint.json",
                  R"({"format": 1, "asset": "Texture", "fields": {"width": 64, "height": 32, "file": "textures/paint.png"}})");
        WriteFile("sprites/Play.json",
                  R"({"format": 1, "asset": "Sprite", "fields": {"width": 128, "height": 64, "file": "ui/play.png", "pivot": [64, 0]}})");
        // This must stay ahead of the Save below, which replaces the empty file with a real sound.
        // In the other order the scene's clip would end up as an empty file.
        WriteFile("sounds/Beep.wav", "");
        // Four samples, the count the loading test expects to find again after the trip through
        // the WAV file.
        auto clip = AudioClip::FromInt16("Beep", 1, 8000, {0, 1000, -1000, 0});
        WavFile::Save(*clip, folder / "sounds/Beep.wav");
        WriteFile("scenes/Everything.json", kEverything);
    }

    // The first error line of reading `text` as `file`, or "" when it reads.
    std::string ErrorOf(const std::string& file, const std::string& text) {
        // The text goes straight to the reader, so `file` need not exist; it serves as the prefix
        // of the error line. Asset paths inside the text are still resolved through the fixture's
        // assets. An empty result means the text was accepted, so a bad case that suddenly reads
        // fails its comparison instead of passing unnoticed.
        std::string error;
        auto asset = ContentReader::Read(text, file, assets.get(), TypeRegistry::Global(), error);
        return asset ? std::string() : error;
    }
};

// Validate() returns its complaints as strings. Comparing with an empty vector, rather than
// testing empty(), makes GoogleTest print the complaints when there are some. The fixture's own
// CallReceiver is registered by then and is held to the same rules.
TEST_F(PlatformTypesTest, TheRegistryMissesNothing) {
    EXPECT_EQ(TypeRegistry::Global().Validate(), std::vector<std::string>{});
}

// The text comparison catches a field that is lost or written differently, but it can't tell
// whether a value landed in the right member. The lookups after it cover that for a sample of the
// types.
TEST_F(PlatformTypesTest, ASceneOfEveryTypeLoadsWithItsValuesAndSavesBackToTheSameText) {
    auto templ = assets->LoadTemplate("scenes/Everything.json");
    ASSERT_TRUE(templ);
    std::string error;
    // The match is exact, down to key order, indentation, number format and the final newline.
    // Values equal to their defaults are left out of the text, which is why the plain "Renderer"
    // has no fields and the "Idle" state has only a name. Changing a default or the writer's
    // layout therefore means changing kEverything too.
    EXPECT_EQ(ContentWriter::Write(*templ, TypeRegistry::Global(), error), kEverything);
    EXPECT_EQ(error, "");

    Node& root = *templ->root();
    EXPECT_FLOAT_EQ(root.GetComponent<Camera>()->nearClipPlane, 0.5f);
    EXPECT_EQ(root.GetComponent<Light>()->type, Light::Type::Point);
    auto* source = root.GetComponent<AudioSource>();
    // An ASSERT, because the next line goes through the reference; an EXPECT would carry on and
    // dereference null.
    ASSERT_TRUE(source->clip);
    EXPECT_EQ(source->clip->samples(), 4);
    EXPECT_EQ(root.GetComponent<Animator>()->states.at(1).name, "Crash");

    Node& car = *root.Find("Car");
    // The content lists two names, and the reader must combine them into one flag value.
    EXPECT_EQ(car.GetComponent<Rigidbody>()->constraints,
              RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    auto* renderer = car.GetComponent<MeshRenderer>();
    // The second material in the content is null. It keeps its slot, so the list has two entries
    // and the position of a material is preserved.
    ASSERT_EQ(renderer->sharedMaterials.size(), 2u);
    Material* red = renderer->sharedMaterials[0].get();
    ASSERT_TRUE(red);
    EXPECT_EQ(red->shader, "Car");
    // "_Color" is the one colour stored in the material file, so this also checks which entry
    // color() reads.
    EXPECT_EQ(red->color(), Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(red->GetFloat("_Glossiness"), 0.5f);
    ASSERT_TRUE(red->GetTexture("_MainTex"));
    EXPECT_EQ(red->GetTexture("_MainTex")->width, 64);
    EXPECT_TRUE(red->IsKeywordEnabled("METAL"));
    EXPECT_EQ(red->GetTag("RenderType"), "Opaque");
    Mesh* quad = renderer->mesh.get();
    ASSERT_TRUE(quad);
    EXPECT_EQ(quad->subMeshCount(), 2u);
    EXPECT_EQ(quad->GetBlendShapeIndex("Dent"), 0);
    EXPECT_EQ(quad->bounds().max, glm::vec3(1, 1, 0));  // derived on load
    // The pointers are compared, not the contents: two components that name "meshes/Quad.json"
    // must share one loaded mesh. The trail's material below is held to the same rule.
    EXPECT_EQ(car.Find("Body")->GetComponent<SkinnedMeshRenderer>()->sharedMesh.get(), quad);
    EXPECT_EQ(car.GetComponent<TrailEmitter>()->sharedMaterials.at(0).get(), red);

    Node& play = *root.Find("Canvas")->Find("Play");
    auto* image = play.GetComponent<Image>();
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
    ASSERT_TRUE(image->sprite);
    EXPECT_EQ(image->sprite->pivot, glm::vec2(64, 0));
    // Node positions in the scene text have to agree with the rects. Content is anchored to the
    // top edge of the 1200 high List, half that height above its centre, so its y is 600. Label
    // sits in the middle of the 400 high Content, whose pivot is at the top, so its y is -200.
    auto* rect = play.GetComponent<RectTransform>();
    EXPECT_EQ(rect->pivot(), glm::vec2(0.5f, 0));
    EXPECT_EQ(rect->anchoredPosition(), glm::vec2(10, -200));
    EXPECT_EQ(rect->sizeDelta(), glm::vec2(300, 120));
    EXPECT_EQ(play.GetComponent<Button>()->onClick.persistentCalls.Count(), 2u);
}

TEST_F(PlatformTypesTest, AssetsNamedByRefsLiveAsLongAsTheAssetThatNamesThem) {
    auto templ = assets->LoadTemplate("scenes/Everything.json");
    ASSERT_TRUE(templ);
    // From here on the cache no longer holds the assets. What is left is the chain from the
    // template to its renderer, from there to the mesh and material, and from the material to its
    // texture. `templ` has to stay in scope until the last check, since it is the start of that
    // chain.
    assets->Clear();
    auto* renderer = templ->root()->Find("Car")->GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer->mesh);
    ASSERT_TRUE(renderer->sharedMaterials[0]);
    EXPECT_EQ(renderer->sharedMaterials[0]->shader, "Car");
    EXPECT_TRUE(renderer->sharedMaterials[0]->GetTexture("_MainTex"));  // held by the material
}

// A reference to a component inside the copied tree must lead to the matching component in the
// copy, while a reference to an asset keeps pointing at the same asset. Each pair below compares
// addresses, since a reference left pointing into the template would still show equal values.
TEST_F(PlatformTypesTest, AnInstantiatedCopyReferencesItsOwnObjectsAndCallsItsOwnTargets) {
    auto templ = assets->LoadTemplate("scenes/Everything.json");
    ASSERT_TRUE(templ);
    Node& copy = scene->Instantiate(*templ->root());
    Node& original = *templ->root();

    auto* follower = copy.Find("Car")->GetComponent<SplineFollower>();
    EXPECT_EQ(follower->spline.get(), copy.Find("Path")->GetComponent<SplinePath>());
    EXPECT_EQ(follower->spline->points.size(), 2u);
    Node& play = *copy.Find("Canvas")->Find("Play");
    auto* button = play.GetComponent<Button>();
    EXPECT_EQ(button->targetGraphic.get(), play.GetComponent<Image>());
    Node& list = *copy.Find("Canvas")->Find("List");
    auto* scroll = list.GetComponent<ScrollRect>();
    EXPECT_EQ(scroll->content.get(), list.Find("Content")->GetComponent<RectTransform>());
    // The viewport names a component on the scroll rect's own node, so references within a single
    // node are redirected too, not just those that cross nodes.
    EXPECT_EQ(scroll->viewport.get(), list.GetComponent<RectTransform>());
    EXPECT_EQ(copy.Find("Car")->GetComponent<MeshRenderer>()->mesh.get(),
              original.Find("Car")->GetComponent<MeshRenderer>()->mesh.get());  // assets are shared
    EXPECT_EQ(play.GetComponent<RectTransform>()->anchoredPosition(), glm::vec2(10, -200));
    EXPECT_FLOAT_EQ(play.GetComponent<Image>()->fillAmount(), 0.25f);

    // Stored order, on the copy's receiver; the template's receiver hears nothing.
    auto* receiver = copy.Find("Receiver")->GetComponent<CallReceiver>();
    // The event is fired directly, so the stored calls run even though this button is saved with
    // interactable set to false. It adds "play" and then "menu"; the receiver's own response adds
    // the second "menu".
    button->onClick.Invoke();
    receiver->response.Invoke();
    EXPECT_EQ(receiver->heard, (std::vector<std::string>{"play", "menu", "menu"}));
    EXPECT_TRUE(original.Find("Receiver")->GetComponent<CallReceiver>()->heard.empty());

    // Content calls run before listeners added in code, and a gone target is skipped.
    std::vector<std::string> order;
    // The listener captures this by value. The Ref becomes null when the receiver is destroyed,
    // which lets the listener outlive it; the raw `receiver` pointer gives no such sign.
    Ref<CallReceiver> alive(receiver);
    button->onClick.AddListener([&order, alive] {
        // The size is read while the listener runs, so the string records how many stored calls
        // had already been made by that moment.
        order.push_back(alive ? "listener:" + std::to_string(alive->heard.size()) : "listener");
    });
    button->onClick.Invoke();
    // Three entries were heard before this Invoke, and its two stored calls bring the total to
    // five before the listener looks. Had the listener run first, it would have recorded
    // "listener:3".
    EXPECT_EQ(order, std::vector<std::string>{"listener:5"});
    // Takes effect at once, so the very next Invoke already meets missing targets. `receiver`
    // dangles after this line and must not be used again.
    scene->DestroyImmediate(copy.Find("Receiver"));
    button->onClick.Invoke();
    // Both stored calls lost their target and were skipped, yet the listener still ran and found
    // its Ref null. One missing target doesn't stop the rest of the event.
    EXPECT_EQ(order, (std::vector<std::string>{"listener:5", "listener"}));
}

// Calls added from code follow the same rule as calls read from content: the method must be
// registered for the target's type.
TEST_F(PlatformTypesTest, CallsAddedInCodeNeedADeclaredMethodAndNestedLoopsAreCut) {
    Node& node = CreateNode("Receiver");
    auto& receiver = node.AddComponent<CallReceiver>();
    // The misspelling is deliberate. Add reports it by returning false and stores nothing, as the
    // count of one after the valid call confirms.
    EXPECT_FALSE(receiver.response.Add(receiver, "OnPaly"));
    EXPECT_TRUE(receiver.response.Add(receiver, "OnPlay"));
    EXPECT_EQ(receiver.response.Count(), 1u);

    // A receiver whose response calls a method that invokes the response again.
    TypeRegistry::Global().Component<CallReceiver>("CallReceiver").Method("Again", [](CallReceiver& r) {
        // Recorded before the nested Invoke, so every level that is entered leaves exactly one
        // entry, even the level whose own Invoke is cut short.
        r.heard.push_back("again");
        r.response.Invoke();
    });
    // Removes the "OnPlay" call added above. Left in place, it would add "play" entries and the
    // size would no longer equal the nesting depth.
    receiver.response.Clear();
    ASSERT_TRUE(receiver.response.Add(receiver, "Again"));
    // Must exist before the Invoke, or the message about the loop would be logged without being
    // captured.
    LogCapture captured;
    receiver.response.Invoke();
    // One entry per level, so the nesting was stopped after 32 levels. Without that limit the
    // recursion would run until the stack overflowed.
    EXPECT_EQ(receiver.heard.size(), 32u);
    EXPECT_TRUE(captured.Contains("wires a loop"));
}

TEST_F(PlatformTypesTest, BadPlatformContentIsRefusedWithItsErrorLine) {
    // Starts like a WAV file, but bytes 8 to 11 hold "NOPE" where "WAVE" belongs, so a check of
    // the first four bytes alone would let it through.
    WriteFile("sounds/Broken.wav", "RIFF....NOPE");
    // Stops right after the "response" key. A case appends its list of calls and then "}}]}}",
    // which closes the fields, the component, the component list, the node and the document.
    const std::string receiverNode = R"({"name": "R", "components": [{"type": "CallReceiver", "id": "r", "fields": {"response": )";
    struct Case {
        const char* what;
        std::string text;
        std::string error;
    };
    // An error line holds the file, "#", the path to the offending value with list positions
    // counted from zero, and the message. The triangles case has one vertex, so index 1 at
    // position 2 is too large; that takes two fields to see and is reported at "/fields", while a
    // negative index is reported at its own element. The broken sound gives the place of the
    // reference first, then the sound file's own error. The first case expects only OnPlay and
    // OnMenu, so the "Again" method another test registers must not show up here.
    const Case cases[] = {
        {"an unknown method", R"({"format": 1, "root": )" + receiverNode + R"([{"target": "r", "method": "OnPaly"}]}}]}})",
         "scenes/Bad.json#/root/components/0/fields/response/0/method: 'OnPaly' is not a method of CallReceiver that "
         "calls may name (OnPlay, OnMenu)"},
        {"a node as a call's target", R"({"format": 1, "root": {"id": "n", "name": "R", "components": [{"type": "CallReceiver", "fields": {"response": [{"target": "n", "method": "OnPlay"}]}}]}})",
         "scenes/Bad.json#/root/components/0/fields/response/0/target: the id 'n' names a node, expected a Component"},
        {"a call without a target", R"({"format": 1, "root": )" + receiverNode + R"([{"target": null, "method": "OnPlay"}]}}]}})",
         "scenes/Bad.json#/root/components/0/fields/response/0: a call needs a target component"},
        {"a call with a stray key", R"({"format": 1, "root": )" + receiverNode + R"([{"target": "r", "method": "OnPlay", "args": 1}]}}]}})",
         "scenes/Bad.json#/root/components/0/fields/response/0/args: unknown key 'args' of a call"},
        {"a method of a type that declares none", R"({"format": 1, "root": {"name": "R", "components": [{"type": "Camera", "id": "c"}, {"type": "CallReceiver", "fields": {"response": [{"target": "c", "method": "OnPlay"}]}}]}})",
         "scenes/Bad.json#/root/components/1/fields/response/0/method: 'OnPlay' is not a method of Camera that calls "
         "may name (it declares none)"},
        {"an unknown flag", R"({"format": 1, "root": {"name": "R", "components": [{"type": "Rigidbody", "fields": {"constraints": ["FreezeX"]}}]}})",
         "scenes/Bad.json#/root/components/0/fields/constraints/0: 'FreezeX' is not a value of RigidbodyConstraints "
         "(None, FreezePositionX, FreezePositionY, FreezePositionZ, FreezeRotationX, FreezeRotationY, FreezeRotationZ, "
         "FreezePosition, FreezeRotation, FreezeAll)"},
        {"a flag number with undeclared bits", R"({"format": 1, "root": {"name": "R", "components": [{"type": "Rigidbody", "fields": {"constraints": 129}}]}})",
         "scenes/Bad.json#/root/components/0/fields/constraints: 129 is not a value of RigidbodyConstraints"},
        {"a mesh asset as a material", R"({"format": 1, "root": {"name": "R", "components": [{"type": "MeshRenderer", "fields": {"sharedMaterials": ["meshes/Quad.json"]}}]}})",
         "scenes/Bad.json#/root/components/0/fields/sharedMaterials/0: the asset 'meshes/Quad.json' is a Mesh, expected a Material"},
        {"a mesh whose triangles point past its vertices", R"({"format": 1, "asset": "Mesh", "fields": {"vertices": [[0, 0, 0]], "triangles": [0, 0, 1]}})",
         "scenes/Bad.json#/fields: triangles[2] = 1 is past the last vertex"},
        {"a negative mesh index", R"({"format": 1, "asset": "Mesh", "fields": {"triangles": [-1]}})",
         "scenes/Bad.json#/fields/triangles/0: expected a non-negative integer"},
        {"a broken sound", R"({"format": 1, "root": {"name": "R", "components": [{"type": "AudioSource", "fields": {"clip": "sounds/Broken.wav"}}]}})",
         "scenes/Bad.json#/root/components/0/fields/clip: cannot load the asset 'sounds/Broken.wav': sounds/Broken.wav#: "
         "not a WAV file (no RIFF/WAVE header)"},
        {"a material key given twice", R"({"format": 1, "asset": "Material", "fields": {"floats": {"_A": 1, "_A": 2}}})",
         "scenes/Bad.json#/fields/floats/_A: the key '_A' is given twice"},
    };
    for (const Case& c : cases) {
        // Created anew for each case, so anything logged is blamed on the case that caused it. The
        // reader must hand its error back to the caller without also logging it.
        LogCapture captured;
        EXPECT_EQ(ErrorOf("scenes/Bad.json", c.text), c.error) << c.what;
        EXPECT_TRUE(captured.Errors().empty()) << c.what;
    }
}

// Several spellings of a flag value must read as the same bits, and saving must not depend on
// which spelling was read.
TEST_F(PlatformTypesTest, FlagsReadAsNamesNumbersOrListsAndSaveAsTheFewestNames) {
    struct Case {
        const char* value;
        RigidbodyConstraints expected;
        const char* saved;  // null: left out, the default
    };
    using C = RigidbodyConstraints;
    // The number 18 is 2 + 16, FreezePositionX with FreezeRotationX. Three single position flags
    // plus FreezeRotationY are saved as two names, because FreezePosition covers the three. The
    // saved order follows the type's own list of names, not the input, so FreezeRotationY comes
    // before FreezePosition. Position and rotation together collapse into FreezeAll, written as a
    // plain string because one name is enough.
    const Case cases[] = {
        {R"("FreezeAll")", C::FreezeAll, R"("FreezeAll")"},
        {"2", C::FreezePositionX, R"("FreezePositionX")"},
        {"18", C::FreezePositionX | C::FreezeRotationX, R"(["FreezePositionX", "FreezeRotationX"])"},
        {R"(["FreezePositionX", "FreezePositionY", "FreezePositionZ", "FreezeRotationY"])",
         C::FreezePosition | C::FreezeRotationY, R"(["FreezeRotationY", "FreezePosition"])"},
        {R"(["FreezePosition", "FreezeRotation"])", C::FreezeAll, R"("FreezeAll")"},
        {"[]", C::None, nullptr},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(R"({"format": 1, "root": {"name": "R", "components": [{"type": "Rigidbody", "fields": {"constraints": )") +
                                 c.value + "}}]}}";
        // The snippet names no assets, so it can be read without passing the fixture's asset
        // store.
        auto templ = ContentReader::ReadTemplate(text, "Flags.json");
        ASSERT_TRUE(templ) << c.value;
        EXPECT_EQ(templ->root()->GetComponent<Rigidbody>()->constraints, c.expected) << c.value;
        std::string error;
        const std::string saved = ContentWriter::Write(*templ, TypeRegistry::Global(), error);
        if (c.saved) {
            // The search includes the key and the opening of its value, so a list saved where a
            // single name is expected doesn't match.
            EXPECT_NE(saved.find(std::string("\"constraints\": ") + c.saved), std::string::npos) << saved;
        } else {
            // The key itself must be absent, not merely empty: a value equal to the default leaves
            // nothing in the text.
            EXPECT_EQ(saved.find("constraints"), std::string::npos) << saved;
        }
    }
}

}  // namespace
