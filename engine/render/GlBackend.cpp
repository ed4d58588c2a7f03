// The OpenGL 3.3 core back end: an SDL window, a multisampled scene target resolved to the
// window, the sun's shadow map, a sky, one lit shader for every material and the UI overlay.
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/GpuRelease.h"
#include "engine/render/Material.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

namespace {

// Turns the lists of views and overlay commands that the caller builds into GL calls and shows the
// result in the window. Open must succeed first: it makes the context, programs and shared buffers
// and installs the hooks that bring released assets and changed settings back here. A frame then
// runs BeginFrame, DrawView for each camera, DrawOverlay and EndFrame. Meshes and textures are
// uploaded on first use and again when their version changes, the handle being kept on the asset.
// The drawing methods share cached GL state (lit program, material, light masks), so code that
// changes that state must reset the matching cache.
constexpr int kMaxPointLights = 8;
constexpr int kSoftwareQuality = 2;  // "Simple": the sun's shadows out to 40 m

const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform vec4 uTilingOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadow;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uTilingOffset.xy + uTilingOffset.zw;
  vColor = aColor;
  vShadow = uShadowMatrix * world;
  gl_Position = uViewProjection * world;
}
)";

// The point light arrays hold 8 entries and must stay in step with kMaxPointLights. The shadow
// bias is 0.0004 for a surface facing the sun and grows to 0.0015 where the light only grazes it.
// A point light fades with the square of the remaining range: at distance 5 of range 10 it gives
// 0.5 * 0.5 = 0.25. In the fog, f is the share of surface colour kept: in mode 1, with start 10
// and end 50, distance 30 gives 20 / 40 = 0.5. Back faces flip their normal, so double-sided
// materials are lit from both sides.
const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
uniform vec4 uColor;
uniform vec4 uEmission;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform int uUnlit;
uniform int uUseVertexColor;
uniform float uAlphaCutoff;
uniform float uSpecular;
uniform vec3 uEye;
uniform vec3 uAmbient;
uniform vec3 uGround;
uniform int uHasSun;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform int uShadows;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform int uSoftShadows;
uniform int uPointCount;
uniform vec3 uPointPosition[8];
uniform vec3 uPointColor[8];
uniform float uPointRange[8];
uniform int uFog;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
out vec4 outColor;

float Shadow(vec3 n) {
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.z > 1.0 || p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0) return 1.0;
  float bias = max(0.0015 * (1.0 - dot(n, -uSunDirection)), 0.0004);
  // Each tap compares four texels and blends them (the map filters linearly), so taps half a
  // texel apart cover a 3 x 3 texel square in four taps (hard) and 5 x 5 in nine (soft).
  float lit = 0.0;
  float reach = uSoftShadows == 1 ? 1.0 : 0.5;
  float taps = 0.0;
  for (float x = -reach; x <= reach; x += 1.0) {
    for (float y = -reach; y <= reach; y += 1.0) {
      lit += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z - bias));
      taps += 1.0;
    }
  }
  return mix(1.0, lit / taps, uShadowStrength);
}

void main() {
  vec4 base = uColor * texture(uTexture, vUv);
  if (uUseVertexColor == 1) base *= vColor;
#ifdef CUTOUT
  if (base.a < uAlphaCutoff) discard;
#endif
  vec3 color = base.rgb;
  if (uUnlit == 0) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = normalize(uEye - vWorld);
    vec3 ambient = mix(uGround, uAmbient, n.y * 0.5 + 0.5);
    vec3 light = ambient;
    if (uHasSun == 1) {
      vec3 l = -uSunDirection;
      float diffuse = max(dot(n, l), 0.0);
#ifdef SHADOWS
      float shadow = uShadows == 1 ? Shadow(n) : 1.0;
#else
      float shadow = 1.0;
#endif
      float highlight = pow(max(dot(n, normalize(l + toEye)), 0.0), 32.0) * uSpecular;
      light += uSunColor * (diffuse * shadow);
      color = color * light + uSunColor * highlight * shadow;
    } else {
      color *= light;
    }
    for (int i = 0; i < uPointCount; ++i) {
      vec3 d = uPointPosition[i] - vWorld;
      float distance = length(d);
      float fade = clamp(1.0 - distance / uPointRange[i], 0.0, 1.0);
      color += base.rgb * uPointColor[i] * max(dot(n, d / max(distance, 1e-4)), 0.0) * fade * fade;
    }
  }
  color += uEmission.rgb;
  if (uFog == 1) {
    float distance = length(uEye - vWorld);
    float f;
    if (uFogMode == 1) f = (uFogParams.z - distance) / max(uFogParams.z - uFogParams.y, 1e-3);
    else if (uFogMode == 2) f = exp(-uFogParams.x * distance);
    else f = exp(-pow(uFogParams.x * distance, 2.0));
    color = mix(uFogColor, color, clamp(f, 0.0, 1.0));
  }
  outColor = vec4(color, base.a);
}
)";

// Reads only attribute 0, so the vertex arrays set up by SetMeshAttributes serve the shadow pass
// as they are.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0); }
)";

// Empty because the shadow framebuffer has no colour attachment; the depth is written without any
// help from the shader.
const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// Builds one triangle from the vertex index alone: 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3),
// which covers the whole viewport without a diagonal seam. With z equal to w the depth comes out
// as 1.0, the far plane.
const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel onto the near and far planes and takes the difference as the view ray.
// Below the horizon the ground colour is reached in full at d.y = -0.25, because of the factor 4.
// The high power of the sun term draws the disc and the low one the glow around it. Fog takes at
// most 0.6 of the colour at the horizon and is gone once |d.y| reaches a third.
const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform int uHasSun;
uniform int uFog;
uniform vec3 uFogColor;
out vec4 outColor;
void main() {
  vec4 a = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 d = normalize(b.xyz / b.w - a.xyz / a.w);
  vec3 sky = d.y >= 0.0 ? mix(uHorizon, uTop, pow(d.y, 0.6)) : mix(uHorizon, uGround, min(1.0, -d.y * 4.0));
  if (uHasSun == 1) {
    float s = max(dot(d, -uSunDirection), 0.0);
    sky += uSunColor * (pow(s, 800.0) * 4.0 + pow(s, 12.0) * 0.15);
  }
  if (uFog == 1) sky = mix(sky, uFogColor, 0.6 * (1.0 - clamp(abs(d.y) * 3.0, 0.0, 1.0)));
  outColor = vec4(sky, 1.0);
}
)";

// Takes positions in window pixels with the origin at the top left, hence the flipped y. On an 800
// x 600 window, (400, 150) becomes (0, 0.5).
const char* kOverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* kOverlayFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 outColor;
void main() { outColor = vColor * texture(uTexture, vUv); }
)";

// Hands back the shader even when compilation fails; the failure shows only in `problem`, which
// callers must check. A later failure overwrites an earlier message.
GLuint Compile(GLenum stage, const char* source, std::string& problem) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    problem = std::string("shader: ") + log;
  }
  return shader;
}

// The same source with a line of definitions after its #version line.
std::string WithDefines(const char* source, const char* defines) {
  // GLSL wants #version ahead of everything but comments and white space, so the definitions go in
  // after the first newline. They must end with a newline of their own, or they would run into the
  // next source line.
  std::string text = source;
  text.insert(text.find('\n') + 1, defines);
  return text;
}

// Compiles both stages and links them, returning the program even on failure, with the reason in
// `problem`.
GLuint Link(const char* vertex, const char* fragment, std::string& problem) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, problem);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, problem);
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // A shader attached to a program is only marked for deletion here and goes away with the
  // program, so nothing has to keep these names.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  // A shader that failed to compile also makes the link fail; the compile log is the more useful
  // one and is kept.
  if (!ok && problem.empty()) {
    char log[2048];
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    problem = std::string("shader link: ") + log;
  }
  return program;
}

// Uniform locations, looked up once per program.
struct LitUniforms {
  // Open fills this by position, so the order here must match its list of names exactly. The
  // members are all GLint, and the compiler would not notice two of them swapped. A uniform that a
  // variant does not use has location -1, which glUniform calls ignore, so setters need not ask
  // which variant is bound.
  GLint normalMatrix, model, viewProjection, shadowMatrix, tilingOffset, color, emission, texture,
      shadowMap, unlit, useVertexColor, alphaCutoff, specular, eye, ambient, ground, hasSun,
      sunDirection, sunColor, shadows, shadowStrength, shadowTexel, softShadows, pointCount,
      pointPosition, pointColor, pointRange, fog, fogMode, fogColor, fogParams;
};

// GL names of one uploaded mesh. It is found through a handle that is its index plus one, so the
// first mesh gets handle 1 and 0 can mean "not uploaded".
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
};

// What a render texture needs besides its colour image, which is the texture itself. The size is
// that of the depth buffer, kept to notice when the texture's size has changed.
struct RenderTarget {
  GLuint framebuffer = 0, depth = 0;
  int width = 0, height = 0;
};

class GlBackend;
// The back end the installed hooks act on, or null when there is none.
GlBackend* live = nullptr;

// The GL calls in here assume that Open has succeeded and that its context is current on the
// calling thread. The destructor also copes with an Open that stopped halfway.
class GlBackend : public RenderBackend {
 public:
  ~GlBackend() override;
  bool Open(const WindowOptions& options, std::string& problem);

  bool HasWindow() const override { return true; }
  void BeginFrame() override;
  void DrawView(const ViewData& view) override;
  void DrawOverlay(const OverlayList& overlay) override;
  bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;
  void EndFrame() override;
  int64_t FragmentsDrawn() const override { return fragments_; }

  void ApplyWindow();
  void ApplyQuality();
  void ReleaseMesh(uint32_t handle);
  void ReleaseTexture(uint32_t handle);

 private:
  void EnsureSceneTarget();
  void EnsureShadowMap(int size);
  GLuint TextureId(const Texture* texture);
  void SetFiltering(GLuint id, const Texture& texture);
  const GpuMesh& MeshBuffers(const Mesh& mesh);
  RenderTarget& TargetFor(Texture& texture);
  void BindMaterial(const Material& material, const ViewData& view, bool shadowed);
  void DrawItems(const std::vector<DrawItem>& items, const ViewData& view);
  void DrawDynamic(const ViewData& view);
  void DrawSky(const ViewData& view);
  void UseLit(bool cutout, bool shadowed);
  void SetPointLights(uint8_t mask, const ViewData& view);
  void SetViewUniforms(const ViewData& view);
  void ShadowPass(const ViewData& view);
  static void SetMeshAttributes();

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  // The window's drawable size in pixels, read again in each BeginFrame; on a high-DPI display it
  // can exceed the size the window was asked for.
  int width_ = 0, height_ = 0;
  // The lit shader four times: with the alpha test only for cutout materials (a rasteriser
  // depth-tests the others before shading them, which a discard forbids), and with the sun's
  // shadow only for what lies in the shadow map (a software rasteriser runs both sides of a
  // branch). Index: cutout * 2 + shadowed.
  GLuint litPrograms_[4] = {0, 0, 0, 0};
  LitUniforms litUniforms_[4]{};
  // Index of the program UseLit last made current; -1 makes the next call bind one again.
  int litBound_ = -1;
  // The point lights each program holds now, as a mask into the view's list.
  int litLights_[4] = {-1, -1, -1, -1};
  GLuint depth_ = 0, sky_ = 0, overlay_ = 0;
  LitUniforms u_{};  // of the bound lit program
  GLint depthModel_ = -1, depthViewProjection_ = -1, skyInverse_ = -1, overlayScreen_ = -1;
  GLint overlayTexture_ = -1;
  struct {
    GLint top, horizon, ground, sunDirection, sunColor, hasSun, fog, fogColor;
  } sky{};
  // Stands in for a missing texture: multiplying by white leaves the material's colour unchanged,
  // so the shaders need no untextured case.
  GLuint white_ = 0;
  // The scene target: multisampled when anti-aliasing is on, resolved into the window.
  GLuint sceneFramebuffer_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
  // Filled only when the scene is multisampled and also has to be scaled to the window.
  GLuint resolveFramebuffer_ = 0, resolveColor_ = 0;
  // The sample count is the one in use after the driver's limit; above 0 it means the scene must
  // be resolved.
  int sceneWidth_ = 0, sceneHeight_ = 0, sceneSamples_ = -1;
  GLuint shadowFramebuffer_ = 0, shadowMap_ = 0;
  // Edge length of the shadow map in texels, 0 until the first shadow pass.
  int shadowSize_ = 0;
  GLuint dynamicVao_ = 0, dynamicVbo_ = 0, dynamicIbo_ = 0;
  GLuint skyVao_ = 0;  // no attributes: the sky's triangle comes from the vertex index
  GLuint overlayVao_ = 0, overlayVbo_ = 0, overlayIbo_ = 0;
  std::vector<GpuMesh> meshes_;  // by handle - 1
  // Handles whose slot in meshes_ is empty, taken again before the vector grows.
  std::vector<uint32_t> freeMeshes_;
  std::vector<GLuint> textures_;  // live texture names, for filtering changes
  // Keyed by the GL name of the colour texture. The map keeps references to its entries valid when
  // it grows, so TargetFor can return one.
  std::unordered_map<GLuint, RenderTarget> targets_;
  // Stays 1 when the driver has no anisotropic filtering; the filtering code then leaves the
  // parameter alone, since setting it would be a GL error.
  float maxAnisotropy_ = 1.0f;
  // The material whose uniforms and raster state are in place, compared by address. Set it to null
  // after changing any state that BindMaterial sets, so that the next call applies everything
  // again.
  const Material* boundMaterial_ = nullptr;
  // Whether this frame's scene has been copied to the window; ReadPixels and EndFrame do the copy
  // themselves when it has not.
  bool resolved_ = false;
  // Samples-passed queries around each camera's colour pass, read back a frame later so the
  // count never waits for the rasteriser.
  std::vector<GLuint> fragmentQueries_;
  // How many of the query objects this frame has used. The objects stay in the vector and are used
  // again in later frames.
  size_t fragmentQueriesUsed_ = 0;
  int64_t fragments_ = 0;
};

GlBackend::~GlBackend() {
  // The hooks are taken down only if they still lead to this object: another back end may have
  // replaced them, and one whose Open failed early never installed any.
  if (live == this) {
    live = nullptr;
    GpuRelease::mesh = nullptr;
    GpuRelease::texture = nullptr;
    ScreenState::applyWindow = nullptr;
    ScreenState::applyQuality = nullptr;
  }
  // The GL objects go with the context, so they are not deleted one by one. The context must go
  // before the window it was made for.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Returns false with the reason in `problem`, which must be empty on entry because it is also the
// test for shader failures. What was created before a failure is left for the destructor.
bool GlBackend::Open(const WindowOptions& options, std::string& problem) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    problem = std::string("no display: ") + SDL_GetError();
    return false;
  }
  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both. No multisampling is asked for here, because it happens in the scene target.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
  if (!window_) {
    problem = std::string("the window could not be opened: ") + SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    problem = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // epoxy reports the version as major * 10 + minor, so 3.3 reads as 33.
  if (epoxy_gl_version() < 33) {
    problem = "OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version());
    return false;
  }
  // The position in this list is the index UseLit computes: 1 is shadowed, 2 is cutout and 3 is
  // both.
  const char* variants[4] = {"", "#define SHADOWS 1\n", "#define CUTOUT 1\n",
                             "#define CUTOUT 1\n#define SHADOWS 1\n"};
  for (int k = 0; k < 4; ++k)
    litPrograms_[k] = Link(kLitVertex, WithDefines(kLitFragment, variants[k]).c_str(), problem);
  depth_ = Link(kDepthVertex, kDepthFragment, problem);
  sky_ = Link(kSkyVertex, kSkyFragment, problem);
  overlay_ = Link(kOverlayVertex, kOverlayFragment, problem);
  // One check covers the seven programs linked above, since any failure leaves its text in
  // `problem`.
  if (!problem.empty()) return false;

  // The same uniform can have a different location in each variant, so each program gets its own
  // table.
  for (int k = 0; k < 4; ++k) {
    GLuint program = litPrograms_[k];
    auto at = [program](const char* name) { return glGetUniformLocation(program, name); };
    litUniforms_[k] = {
        at("uNormalMatrix"),   at("uModel"),        at("uViewProjection"), at("uShadowMatrix"),
        at("uTilingOffset"),   at("uColor"),        at("uEmission"),       at("uTexture"),
        at("uShadowMap"),      at("uUnlit"),        at("uUseVertexColor"), at("uAlphaCutoff"),
        at("uSpecular"),       at("uEye"),          at("uAmbient"),        at("uGround"),
        at("uHasSun"),         at("uSunDirection"), at("uSunColor"),       at("uShadows"),
        at("uShadowStrength"), at("uShadowTexel"),  at("uSoftShadows"),    at("uPointCount"),
        at("uPointPosition"),  at("uPointColor"),   at("uPointRange"),     at("uFog"),
        at("uFogMode"),        at("uFogColor"),     at("uFogParams")};
  }
  depthModel_ = glGetUniformLocation(depth_, "uModel");
  depthViewProjection_ = glGetUniformLocation(depth_, "uViewProjection");
  skyInverse_ = glGetUniformLocation(sky_, "uInverseViewProjection");
  overlayScreen_ = glGetUniformLocation(overlay_, "uScreen");
  overlayTexture_ = glGetUniformLocation(overlay_, "uTexture");
  auto skyAt = [this](const char* name) { return glGetUniformLocation(sky_, name); };
  // Filled by position as well: the names must follow the order of the struct's members.
  sky = {skyAt("uTop"),      skyAt("uHorizon"), skyAt("uGround"), skyAt("uSunDirection"),
         skyAt("uSunColor"), skyAt("uHasSun"),  skyAt("uFog"),    skyAt("uFogColor")};

  const uint8_t whitePixel[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
  // GL's default minification filter expects mipmaps; with a single level the texture would be
  // incomplete and would not sample as white.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  // The vertex array remembers the attribute layout and the index buffer, so DrawDynamic only has
  // to bind it and refill the two buffers.
  glGenVertexArrays(1, &dynamicVao_);
  glGenBuffers(1, &dynamicVbo_);
  glGenBuffers(1, &dynamicIbo_);
  glBindVertexArray(dynamicVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo_);
  SetMeshAttributes();

  // The sky reads no attributes, but the core profile refuses to draw without a vertex array
  // bound.
  glGenVertexArrays(1, &skyVao_);
  glGenVertexArrays(1, &overlayVao_);
  glGenBuffers(1, &overlayVbo_);
  glGenBuffers(1, &overlayIbo_);
  glBindVertexArray(overlayVao_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                        reinterpret_cast<void*>(offsetof(OverlayVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                        reinterpret_cast<void*>(offsetof(OverlayVertex, uv)));
  glEnableVertexAttribArray(2);
  // Four bytes normalised to 0..1, so a byte of 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(OverlayVertex),
                        reinterpret_cast<void*>(offsetof(OverlayVertex, color)));
  glBindVertexArray(0);

  if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
      epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy_);

  std::vector<DisplayMode> modes;
  int display = SDL_GetWindowDisplayIndex(window_);
  // If the display cannot be queried, SDL returns a negative count and the loop does not run; a
  // mode that cannot be read is left out.
  for (int i = 0; i < SDL_GetNumDisplayModes(display); ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(display, i, &mode) == 0)
      modes.push_back({mode.w, mode.h, mode.refresh_rate});
  }
  ScreenState::SetModes(std::move(modes));

  live = this;
  // The hooks look up `live` at each call instead of holding on to this object, so they do nothing
  // once the destructor has cleared it.
  GpuRelease::mesh = [](uint32_t handle) {
    if (live) live->ReleaseMesh(handle);
  };
  GpuRelease::texture = [](uint32_t handle) {
    if (live) live->ReleaseTexture(handle);
  };
  ScreenState::applyWindow = [] {
    if (live) live->ApplyWindow();
  };
  ScreenState::applyQuality = [] {
    if (live) live->ApplyQuality();
  };
  // No texture has been uploaded yet, so at this point this sets just the swap interval; TextureId
  // applies the filtering to textures made later.
  ApplyQuality();
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  ScreenState::SetActual(w, h, options.fullScreen);
  std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  Log::Info("Renderer: " + renderer + ", OpenGL " +
            reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  // A software rasteriser draws every shadow caster a second time on the processor: keep the
  // shadows, but near and on a smaller map, so the game stays playable without a GPU.
  bool software = renderer.find("llvmpipe") != std::string::npos ||
                  renderer.find("softpipe") != std::string::npos ||
                  renderer.find("SwiftShader") != std::string::npos;
  // Only ever lowers the level: a player who already chose this level or a lower one keeps it.
  if (software && QualitySettings::Level() > kSoftwareQuality) {
    QualitySettings::SetLevel(kSoftwareQuality);
    Log::Info("Software renderer: quality " + QualitySettings::Names()[kSoftwareQuality] +
              " (shadows to " + std::to_string(int(QualitySettings::ShadowDistance())) + " m)");
  }
  return true;
}

void GlBackend::ApplyWindow() {
  // Only the mode changes: the window's size is the player's, and leaving full screen
  // brings back the size it had.
  bool full = ScreenState::RequestedFullScreen();
  SDL_SetWindowFullscreen(window_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  int w = 0, h = 0;
  // The drawable size can change with the mode, so the size reported is read back from SDL and not
  // taken from the request.
  SDL_GL_GetDrawableSize(window_, &w, &h);
  ScreenState::SetActual(w, h, full);
}

void GlBackend::ApplyQuality() {
  SDL_GL_SetSwapInterval(QualitySettings::VSyncCount() > 0 ? 1 : 0);
  for (GLuint id : textures_) {
    glBindTexture(GL_TEXTURE_2D, id);
    int mode = QualitySettings::AnisotropicFiltering();
    // With a driver limit of 16, mode 2 gives 16, mode 1 gives 4 and mode 0 gives 1. The 1 has to
    // be written too, because a texture may still carry a higher value from an earlier setting.
    float amount = mode == 2 ? maxAnisotropy_ : mode == 1 ? std::min(4.0f, maxAnisotropy_) : 1.0f;
    if (maxAnisotropy_ > 1.0f)
      glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, amount);
  }
}

// The handle must be one MeshBuffers gave out and that has not been released since. The slot is
// emptied and not erased, because erasing would shift the index behind the other handles.
void GlBackend::ReleaseMesh(uint32_t handle) {
  GpuMesh& mesh = meshes_[handle - 1];
  glDeleteVertexArrays(1, &mesh.vao);
  glDeleteBuffers(1, &mesh.vbo);
  glDeleteBuffers(1, &mesh.ibo);
  mesh = {};
  freeMeshes_.push_back(handle);
}

// For textures the handle is the GL name itself, not an index as it is for meshes.
void GlBackend::ReleaseTexture(uint32_t handle) {
  GLuint id = handle;
  // A render texture also owns a framebuffer and a depth buffer. Its entry has to go too: GL may
  // hand the same name to a new texture, which would otherwise find the old target.
  if (auto it = targets_.find(id); it != targets_.end()) {
    glDeleteFramebuffers(1, &it->second.framebuffer);
    glDeleteRenderbuffers(1, &it->second.depth);
    targets_.erase(it);
  }
  glDeleteTextures(1, &id);
  textures_.erase(std::remove(textures_.begin(), textures_.end(), id), textures_.end());
}

// Records the MeshVertex layout in the bound vertex array. Each pointer captures the buffer bound
// to GL_ARRAY_BUFFER at that moment, so both must be bound before the call. The locations 0 to 3
// match the layout qualifiers in the lit vertex shader.
void GlBackend::SetMeshAttributes() {
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, color)));
}

// Returns the mesh's GPU buffers, creating them on first use and uploading again when the mesh's
// version has moved on. The reference points into meshes_ and a later call may make the vector
// grow, so callers take the vertex array name at once and do not keep the reference.
const GpuMesh& GlBackend::MeshBuffers(const Mesh& constMesh) {
  Mesh& mesh = const_cast<Mesh&>(constMesh);  // the GPU copy is the back end's own bookkeeping
  if (mesh.gpuHandle == 0) {
    uint32_t handle;
    if (!freeMeshes_.empty()) {
      // A slot given back by ReleaseMesh holds only zeros, so it can be filled like a new one.
      handle = freeMeshes_.back();
      freeMeshes_.pop_back();
    } else {
      meshes_.push_back({});
      handle = uint32_t(meshes_.size());
    }
    GpuMesh& gpu = meshes_[handle - 1];
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    SetMeshAttributes();
    mesh.gpuHandle = handle;
    // Marks the buffers as still empty; the version test below then leads to the first upload,
    // provided Version() is not 0.
    mesh.gpuVersion = 0;
  }
  GpuMesh& gpu = meshes_[mesh.gpuHandle - 1];
  if (mesh.gpuVersion != mesh.Version()) {
    // The index buffer binding belongs to the vertex array. Without this bind, the index upload
    // below would go to whatever mesh was bound last. The vertex buffer binding is not part of it
    // and is set separately.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    mesh.gpuVersion = mesh.Version();
  }
  return gpu;
}

// Leaves the texture bound on the active unit, which the upload in TextureId relies on.
void GlBackend::SetFiltering(GLuint id, const Texture& texture) {
  glBindTexture(GL_TEXTURE_2D, id);
  GLint wrap = texture.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // Mipmaps are generated only for smooth textures loaded from pixels. A mipmap filter on a render
  // target, which has just one level, would make it incomplete.
  bool mips = texture.smooth && !texture.renderTarget;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  mips             ? GL_LINEAR_MIPMAP_LINEAR
                  : texture.smooth ? GL_LINEAR
                                   : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, texture.smooth ? GL_LINEAR : GL_NEAREST);
}

// Returns the GL name for a texture, uploading it if it is new or changed. It binds the texture
// only when it uploads, so callers that want to sample it must bind the result themselves.
GLuint GlBackend::TextureId(const Texture* constTexture) {
  if (!constTexture) return white_;
  Texture& texture = const_cast<Texture&>(*constTexture);
  if (texture.gpuHandle == 0) {
    GLuint id = 0;
    glGenTextures(1, &id);
    texture.gpuHandle = id;
    texture.gpuVersion = 0;
    textures_.push_back(id);
  }
  GLuint id = texture.gpuHandle;
  if (texture.gpuVersion != texture.Version()) {
    SetFiltering(id, texture);
    if (texture.renderTarget) {
      // A render target gets storage without contents; a camera fills it. Defining it again with a
      // new size keeps the name, so the framebuffer attachment stays valid.
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, nullptr);
    } else {
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, texture.Pixels().data());
      if (texture.smooth) glGenerateMipmap(GL_TEXTURE_2D);
    }
    int mode = QualitySettings::AnisotropicFiltering();
    // Mode 0 needs no call for a new texture, because 1 is GL's default.
    if (maxAnisotropy_ > 1.0f && mode > 0)
      glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                      mode == 2 ? maxAnisotropy_ : std::min(4.0f, maxAnisotropy_));
    texture.gpuVersion = texture.Version();
  }
  return id;
}

// Returns the framebuffer that draws into a texture, and rebuilds the depth buffer when the size
// differs, since it should match the colour image. TextureId runs first so that the colour image
// exists at its current size before it is attached.
RenderTarget& GlBackend::TargetFor(Texture& texture) {
  GLuint id = TextureId(&texture);
  RenderTarget& target = targets_[id];
  if (target.framebuffer == 0 || target.width != texture.Width() ||
      target.height != texture.Height()) {
    if (!target.framebuffer) glGenFramebuffers(1, &target.framebuffer);
    if (!target.depth) glGenRenderbuffers(1, &target.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, texture.Width(), texture.Height());
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, id, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    target.width = texture.Width();
    target.height = texture.Height();
  }
  return target;
}

// Makes the target the cameras draw into, or keeps the present one if nothing about it has
// changed.
void GlBackend::EnsureSceneTarget() {
  int samples = QualitySettings::AntiAliasing();
  // The game may render at a resolution of its own, scaled to the window when shown.
  DisplayMode rendered = Screen::RenderResolution();
  // A width or height of 0 in the render resolution means the window's own.
  int width = rendered.width > 0 ? rendered.width : width_;
  int height = rendered.height > 0 ? rendered.height : height_;
  if (sceneFramebuffer_ && sceneWidth_ == width && sceneHeight_ == height &&
      sceneSamples_ == samples)
    return;
  if (!sceneFramebuffer_) {
    glGenFramebuffers(1, &sceneFramebuffer_);
    glGenRenderbuffers(1, &sceneColor_);
    glGenRenderbuffers(1, &sceneDepth_);
  }
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Asking for more samples than the driver allows is an error, hence the limit. With 0 the
  // storage is an ordinary single-sampled one.
  int used = std::min(samples, int(maxSamples));
  glBindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, used, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, used, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
  // A multisampled image is resolved at its own size before it is scaled to the window.
  if (used > 0) {
    if (!resolveFramebuffer_) {
      glGenFramebuffers(1, &resolveFramebuffer_);
      glGenRenderbuffers(1, &resolveColor_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
  }
  sceneWidth_ = width;
  sceneHeight_ = height;
  sceneSamples_ = used;
}

// Allocates the sun's depth texture at the wanted size, keeping it while the size stays the same.
void GlBackend::EnsureShadowMap(int size) {
  if (shadowMap_ && shadowSize_ == size) return;
  if (!shadowMap_) {
    glGenTextures(1, &shadowMap_);
    glGenFramebuffers(1, &shadowFramebuffer_);
  }
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
               nullptr);
  // With the comparison mode set below, linear filtering blends the results of four depth
  // comparisons and not the depths themselves; the shader's tap pattern builds on this.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The shader reads the map through sampler2DShadow, which needs the comparison switched on: a
  // lookup gives 1 where the tested depth is not beyond the stored one.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
  // The framebuffer has no colour attachment, so drawing and reading colour are turned off to keep
  // it complete.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  shadowSize_ = size;
}

// Collects the last frame's counts, follows the window's size and clears the scene target. If no
// view was drawn since the last call, the old count stands.
void GlBackend::BeginFrame() {
  if (fragmentQueriesUsed_ > 0) {
    fragments_ = 0;
    for (size_t i = 0; i < fragmentQueriesUsed_; ++i) {
      GLuint64 passed = 0;
      glGetQueryObjectui64v(fragmentQueries_[i], GL_QUERY_RESULT, &passed);
      fragments_ += int64_t(passed);
    }
    fragmentQueriesUsed_ = 0;
  }
  // Read before EnsureSceneTarget, which falls back on these values for its own size.
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  ScreenState::SetActual(width_, height_, Screen::FullScreen());
  EnsureSceneTarget();
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
  glViewport(0, 0, sceneWidth_, sceneHeight_);
  // Clearing obeys the scissor rectangle and the depth mask, so both are reset first; otherwise
  // part of the target or its depth could survive.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  resolved_ = false;
}

// Draws the casters' depth as the sun sees them. It leaves its own framebuffer and viewport bound,
// so DrawView runs it before setting up the camera's.
void GlBackend::ShadowPass(const ViewData& view) {
  int size = QualitySettings::ShadowMapSize();
  EnsureShadowMap(size);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glViewport(0, 0, size, size);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);  // thin walls and planes cast from both sides
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth away from the sun, more so on steep surfaces, so that a surface does
  // not shadow itself. The shader's bias comes on top of this.
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(depth_);
  glUniformMatrix4fv(depthViewProjection_, 1, GL_FALSE, glm::value_ptr(view.shadowMatrix));
  for (const DrawItem& item : view.shadowCasters) {
    glBindVertexArray(MeshBuffers(*item.mesh).vao);
    glUniformMatrix4fv(depthModel_, 1, GL_FALSE, glm::value_ptr(item.model));
    // The last argument is a byte offset into the index buffer: a start of 6 becomes 24, as an
    // index takes four bytes.
    glDrawElements(GL_TRIANGLES, GLsizei(item.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(size_t(item.indexStart) * sizeof(uint32_t)));
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlBackend::DrawSky(const ViewData& view) {
  glUseProgram(sky_);
  Mat4 inverse = glm::inverse(view.projection * view.view);
  glUniformMatrix4fv(skyInverse_, 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3fv(sky.top, 1, glm::value_ptr(Vec3(view.skyTop)));
  glUniform3fv(sky.horizon, 1, glm::value_ptr(Vec3(view.skyHorizon)));
  glUniform3fv(sky.ground, 1, glm::value_ptr(Vec3(view.ground)));
  glUniform3fv(sky.sunDirection, 1, glm::value_ptr(view.sunDirection));
  glUniform3fv(sky.sunColor, 1, glm::value_ptr(view.sunColor));
  glUniform1i(sky.hasSun, view.hasSun);
  glUniform1i(sky.fog, view.fog);
  glUniform3fv(sky.fogColor, 1, glm::value_ptr(Vec3(view.fogColor)));
  // Drawn after the opaque world at the far plane: only the pixels nothing covers are shaded.
  glDepthMask(GL_FALSE);
  glEnable(GL_DEPTH_TEST);
  // The triangle lies at depth 1.0, the value the buffer is cleared to, so a strict "less" would
  // reject all of it.
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  // The sky's program is current now, so the next UseLit must bind again even if it asks for the
  // same variant.
  litBound_ = -1;
}

// Selects one of the four variants and copies its uniform table to u_. Uniform values belong to a
// program, so the material counts as unbound after a switch and is sent again.
void GlBackend::UseLit(bool cutout, bool shadowed) {
  int k = (cutout ? 2 : 0) + (shadowed ? 1 : 0);
  if (litBound_ == k) return;
  glUseProgram(litPrograms_[k]);
  u_ = litUniforms_[k];
  litBound_ = k;
  boundMaterial_ = nullptr;
}

// Sends the lights chosen by the mask to the bound program, packed from slot 0. With mask 0b101
// and three lights, lights 0 and 2 land in slots 0 and 1 and the count is 2. Bits beyond the end
// of the view's list have no effect. UseLit must have run before, as litBound_ indexes the table.
void GlBackend::SetPointLights(uint8_t mask, const ViewData& view) {
  int& held = litLights_[litBound_];
  if (held == mask) return;
  held = mask;
  int count = 0;
  for (int i = 0; i < int(view.pointLights.size()) && i < kMaxPointLights; ++i) {
    if (!(mask & (1u << i))) continue;
    const PointLightData& light = view.pointLights[size_t(i)];
    // Adding to the location relies on an array's elements having consecutive locations.
    glUniform3fv(u_.pointPosition + count, 1, glm::value_ptr(light.position));
    glUniform3fv(u_.pointColor + count, 1, glm::value_ptr(light.color));
    glUniform1f(u_.pointRange + count, light.range);
    ++count;
  }
  glUniform1i(u_.pointCount, count);
}

// Picks the program and applies the material's uniforms, texture, culling, blend function and
// depth offset. Shadows need the consent of three parties: the item, the view and the material. An
// item that differs from the last one only in receiving shadows changes the program, which also
// makes the material be sent again.
void GlBackend::BindMaterial(const Material& material, const ViewData& view, bool shadowed) {
  UseLit(material.blend == BlendMode::Cutout, shadowed && view.shadows && material.receiveShadows);
  if (boundMaterial_ == &material) return;
  boundMaterial_ = &material;
  glUniform4fv(u_.color, 1, glm::value_ptr(material.color));
  glUniform4fv(u_.emission, 1, glm::value_ptr(material.emission));
  glUniform4f(u_.tilingOffset, material.tiling.x, material.tiling.y, material.offset.x,
              material.offset.y);
  // Unit 0 must be active before TextureId runs, because an upload binds the texture on the active
  // unit; on unit 1 it would replace the shadow map.
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, TextureId(material.texture.get()));
  glUniform1i(u_.unlit, material.unlit);
  glUniform1i(u_.useVertexColor, material.vertexColors);
  glUniform1f(u_.alphaCutoff, material.blend == BlendMode::Cutout ? material.alphaCutoff : -1.0f);
  glUniform1f(u_.specular, material.specular);
  glUniform1i(u_.shadows, view.shadows && material.receiveShadows);
  if (material.doubleSided) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
  }
  // Sets only the function; whether blending happens at all is decided by DrawView for the whole
  // list.
  if (material.blend == BlendMode::Additive) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  } else {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  if (material.decal) {
    // The negative offset draws a decal slightly nearer to the eye, so it wins the depth test
    // against the surface it lies on.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
  } else {
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
}

// Draws the items in the order given. Sorting is up to whoever built the list, and neighbours that
// share a material or mesh save state changes.
void GlBackend::DrawItems(const std::vector<DrawItem>& items, const ViewData& view) {
  GLuint vao = 0;
  for (const DrawItem& item : items) {
    BindMaterial(*item.material, view, item.receiveShadows);
    SetPointLights(item.pointLights, view);
    GLuint mesh = MeshBuffers(*item.mesh).vao;
    // `vao` starts at 0, so the first item binds its array whatever was bound before. An upload
    // inside MeshBuffers may also change the binding, but only to the mesh about to be drawn.
    if (mesh != vao) glBindVertexArray(vao = mesh);
    glUniformMatrix4fv(u_.model, 1, GL_FALSE, glm::value_ptr(item.model));
    // Keeps normals perpendicular under uneven scale: with a scale of (2, 1, 1) a normal's x is
    // halved, not doubled. The model matrix must be invertible for this.
    glm::mat3 normals = glm::inverseTranspose(glm::mat3(item.model));
    glUniformMatrix3fv(u_.normalMatrix, 1, GL_FALSE, glm::value_ptr(normals));
    glDrawElements(GL_TRIANGLES, GLsizei(item.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(size_t(item.indexStart) * sizeof(uint32_t)));
  }
}

// Draws the geometry built anew for this view. One upload serves all the draws, and each picks its
// range of indices.
void GlBackend::DrawDynamic(const ViewData& view) {
  if (view.dynamicDraws.empty()) return;
  glBindVertexArray(dynamicVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(view.dynamicVertices.size() * sizeof(MeshVertex)),
               view.dynamicVertices.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(view.dynamicIndices.size() * sizeof(uint32_t)),
               view.dynamicIndices.data(), GL_STREAM_DRAW);
  // The vertices are in world space already, so model and normal matrix are both the identity.
  Mat4 identity(1.0f);
  glm::mat3 normals(1.0f);
  for (const DynamicDraw& draw : view.dynamicDraws) {
    BindMaterial(*draw.material, view, true);
    // This geometry has no light mask of its own, so it gets each of the view's lights up to the
    // limit of eight.
    SetPointLights(0xFF, view);
    glUniformMatrix4fv(u_.model, 1, GL_FALSE, glm::value_ptr(identity));
    glUniformMatrix3fv(u_.normalMatrix, 1, GL_FALSE, glm::value_ptr(normals));
    // Overrides the culling BindMaterial may just have enabled. Forgetting the material then makes
    // the next bind set the culling again for whoever uses it.
    glDisable(GL_CULL_FACE);
    boundMaterial_ = nullptr;
    glDrawElements(GL_TRIANGLES, GLsizei(draw.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(size_t(draw.indexStart) * sizeof(uint32_t)));
  }
}

// Draws one camera's picture into its render texture or the scene target, and leaves the scene
// target bound.
void GlBackend::DrawView(const ViewData& view) {
  if (view.shadows) ShadowPass(view);
  Vec4 viewport = view.viewport;
  if (view.target) {
    glBindFramebuffer(GL_FRAMEBUFFER, TargetFor(*view.target).framebuffer);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
    // Cameras place themselves in window pixels; the scene may be drawn at another size.
    float sx = float(sceneWidth_) / float(std::max(width_, 1));
    // A scene 960 wide in a window 1920 wide gives a factor of 0.5, so a camera at x = 960 starts
    // at 480. The lower bound of 1 avoids dividing by zero while the window has no size.
    float sy = float(sceneHeight_) / float(std::max(height_, 1));
    viewport = Vec4(viewport.x * sx, viewport.y * sy, viewport.z * sx, viewport.w * sy);
  }
  GLint x = GLint(viewport.x), y = GLint(viewport.y);
  GLsizei w = GLsizei(viewport.z), h = GLsizei(viewport.w);
  glViewport(x, y, w, h);
  // glClear ignores the viewport, so the scissor is what keeps one camera's clear out of another's
  // rectangle.
  glScissor(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  if (fragmentQueriesUsed_ == fragmentQueries_.size()) {
    fragmentQueries_.push_back(0);
    glGenQueries(1, &fragmentQueries_.back());
  }
  // Begun after the shadow pass, so casters are not counted. GL allows one active query of this
  // kind at a time, so the glEndQuery below has to be reached before the next view. With
  // multisampling it counts samples, not pixels.
  glBeginQuery(GL_SAMPLES_PASSED, fragmentQueries_[fragmentQueriesUsed_++]);
  switch (view.clear) {
    case CameraClear::Skybox:
      // The colour needs no clear, since DrawSky fills whatever the opaque items leave uncovered.
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::SolidColor:
      glClearColor(view.background.r, view.background.g, view.background.b, view.background.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::Nothing:
      break;
  }

  // A view's values have to be sent to each of the four programs, because uniforms are not shared
  // between them. No light mask equals -1, so the first SetPointLights on each program sends the
  // new view's lights.
  for (bool cutout : {true, false}) {
    for (bool shadowed : {true, false}) {
      UseLit(cutout, shadowed);
      SetViewUniforms(view);
      litLights_[litBound_] = -1;
    }
  }

  // The world is left-handed and the view flips Z: clockwise faces are the front ones.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  // Opaque items first, so that the sky fills just the gaps, and what blends comes last with both
  // already behind it. DrawSky turns blending off and depth writes on, so the state for the
  // blended lists has to be set after it.
  DrawItems(view.opaque, view);
  if (view.clear == CameraClear::Skybox) DrawSky(view);
  glEnable(GL_BLEND);
  // Blended surfaces are still tested against the opaque depth but do not write their own, so one
  // does not cut out another drawn after it.
  glDepthMask(GL_FALSE);
  DrawItems(view.transparent, view);
  DrawDynamic(view);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glEndQuery(GL_SAMPLES_PASSED);
  if (view.target) glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
}

void GlBackend::SetViewUniforms(const ViewData& view) {
  Mat4 viewProjection = view.projection * view.view;
  glUniformMatrix4fv(u_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniformMatrix4fv(u_.shadowMatrix, 1, GL_FALSE, glm::value_ptr(view.shadowMatrix));
  glUniform3fv(u_.eye, 1, glm::value_ptr(view.eye));
  glUniform3fv(u_.ambient, 1, glm::value_ptr(Vec3(view.ambient)));
  // In the lit shader this is the light from below: 0.6 of the ambient for a normal pointing down
  // and 0.8 for one pointing sideways. It is not the ground colour DrawSky uses.
  glUniform3fv(u_.ground, 1, glm::value_ptr(Vec3(view.ambient) * 0.6f));
  glUniform1i(u_.hasSun, view.hasSun);
  glUniform3fv(u_.sunDirection, 1, glm::value_ptr(view.sunDirection));
  glUniform3fv(u_.sunColor, 1, glm::value_ptr(view.sunColor));
  glUniform1f(u_.shadowStrength, view.shadowStrength);
  // The width of one texel in texture coordinates, the step between shadow taps: 1 / 2048 for a
  // map of 2048. DrawView has run ShadowPass by now, so the size is current for a view with
  // shadows.
  glUniform1f(u_.shadowTexel, shadowSize_ > 0 ? 1.0f / float(shadowSize_) : 0.0f);
  glUniform1i(u_.softShadows, view.softShadows);
  glUniform1i(u_.fog, view.fog);
  glUniform1i(u_.fogMode, view.fogMode);
  glUniform3fv(u_.fogColor, 1, glm::value_ptr(Vec3(view.fogColor)));
  glUniform3f(u_.fogParams, view.fogDensity, view.fogStart, view.fogEnd);
  glUniform1i(u_.texture, 0);
  glUniform1i(u_.shadowMap, 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, view.shadows ? shadowMap_ : 0);
  // Back to unit 0, where the texture code expects to bind.
  glActiveTexture(GL_TEXTURE0);
}

void GlBackend::DrawOverlay(const OverlayList& overlay) {
  // Resolve the scene into the window, then the UI on top at full resolution.
  glDisable(GL_SCISSOR_TEST);
  // A blit that reads a multisampled framebuffer may not change the size. A scaled scene is
  // therefore resolved at its own size first and stretched in a second blit; an unscaled one is
  // resolved straight into the window.
  GLuint source = sceneFramebuffer_;
  bool scaled = sceneWidth_ != width_ || sceneHeight_ != height_;
  if (scaled && sceneSamples_ > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
    glBlitFramebuffer(0, 0, sceneWidth_, sceneHeight_, 0, 0, sceneWidth_, sceneHeight_,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    source = resolveFramebuffer_;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, sceneWidth_, sceneHeight_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                    scaled ? GL_LINEAR : GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  resolved_ = true;
  // An empty list is a valid call: ReadPixels and EndFrame use it to get just the scene into the
  // window.
  if (overlay.commands.empty()) return;
  glViewport(0, 0, width_, height_);
  glUseProgram(overlay_);
  glUniform2f(overlayScreen_, float(width_), float(height_));
  glUniform1i(overlayTexture_, 0);
  glEnable(GL_BLEND);
  // Colour blends as usual, while alpha adds up as coverage: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
  // 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_SCISSOR_TEST);
  glBindVertexArray(overlayVao_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(overlay.vertices.size() * sizeof(OverlayVertex)),
               overlay.vertices.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(overlay.indices.size() * sizeof(uint32_t)),
               overlay.indices.data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  for (const OverlayCommand& command : overlay.commands) {
    // The clip holds left, top, right and bottom. The near edges round down and the far ones up,
    // so a partly covered pixel is kept: 10.4 to 20.2 becomes 10 to 21. The result is held within
    // the window.
    int x0 = std::max(0, int(command.clip.x)), y0 = std::max(0, int(command.clip.y));
    int x1 = std::min(width_, int(std::ceil(command.clip.z)));
    int y1 = std::min(height_, int(std::ceil(command.clip.w)));
    // Nothing is visible in an empty rectangle, and glScissor rejects a negative size.
    if (x1 <= x0 || y1 <= y0) continue;
    // GL counts rows from the bottom: in a window 600 high, a clip from 100 to 150 starts at 450
    // and is 50 high.
    glScissor(x0, height_ - y1, x1 - x0, y1 - y0);
    glBindTexture(GL_TEXTURE_2D, TextureId(command.texture));
    glDrawElements(GL_TRIANGLES, GLsizei(command.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(size_t(command.indexOffset) * sizeof(uint32_t)));
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

// Returns the window's picture as RGBA rows from the top down. It reads the back buffer, whose
// contents are undefined after a swap, so call it before EndFrame; before DrawOverlay it gives the
// scene without the UI. The result is false if GL has any error pending, which may come from an
// earlier call.
bool GlBackend::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
  if (!resolved_) DrawOverlay(OverlayList{});
  width = width_;
  height = height_;
  rgba.resize(size_t(width) * size_t(height) * 4);
  std::vector<uint8_t> rows(rgba.size());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  size_t stride = size_t(width) * 4;
  // glReadPixels delivers the bottom row first, so with a height of 4 the output's row 0 is copied
  // from row 3.
  for (int y = 0; y < height; ++y)
    std::memcpy(&rgba[size_t(y) * stride], &rows[size_t(height - 1 - y) * stride], stride);
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the window has no alpha
  return glGetError() == GL_NO_ERROR;
}

// Shows the frame, first copying the scene over if no DrawOverlay did so.
void GlBackend::EndFrame() {
  if (!resolved_) DrawOverlay(OverlayList{});
  SDL_GL_SwapWindow(window_);
}

}  // namespace

// Returns null with the reason in `problem` if Open fails; the destructor then takes down whatever
// had been made.
std::unique_ptr<RenderBackend> CreateGlBackend(const WindowOptions& options, std::string& problem) {
  auto backend = std::make_unique<GlBackend>();
  if (!backend->Open(options, problem)) return nullptr;
  return backend;
}
