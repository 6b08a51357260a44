/*
 * Keeps the GLSL sources of the engine's shaders as strings and wraps them in Shader objects.
 * Fragment shaders for world geometry run behind kSceneVertex, which passes on uv, colour and four
 * auxiliary floats; full-screen passes run behind kPassVertex, which makes its own vertices. The
 * scene shaders output colour already multiplied by alpha, so they need premultiplied blending.
 * What vAux carries is an agreement between the code that fills the vertices and the fragment
 * shader, and it differs between "shape" and "line".
 */
#include "engine/render/builtin_shaders.h"

#include <string>

namespace qm {

namespace {

// Positions must arrive in world space, since uViewProj is the one matrix applied and there is no
// per-object transform. The locations 0 to 3 have to match the vertex layout the backend binds.
const char* kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aAux;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec4 vAux;
void main() {
    vUv = aUv;
    vColor = aColor;
    vAux = aAux;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Builds one triangle that covers the screen from gl_VertexID, so it needs a draw of three
// vertices and no vertex attributes. Ids 0, 1 and 2 give p = (0,0), (2,0) and (0,2), hence corners
// (-1,-1), (3,-1) and (-1,3). Clipping cuts off the excess, and vUv runs from 0 to 1 over the
// visible part.
const char* kPassVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The sprite shader's body; "sprite" has the outline, "sprite-glow" leaves its taps out.
const char* kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vAux;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform vec4 _UvRect;
uniform vec4 _Color;
uniform vec4 _GlowColor;
uniform float _GlowBrightness;
uniform float _GlowSize;
uniform sampler2D _GlowTex;
uniform vec4 _GlowRect;
uniform float _Outline;
uniform vec4 _OutlineColor;
uniform float _OutlineSize;
out vec4 fragColor;

bool outside(vec2 uv) {
    return uv.x < _UvRect.x || uv.y < _UvRect.y || uv.x > _UvRect.z || uv.y > _UvRect.w;
}
float alphaAt(vec2 uv) { return outside(uv) ? 0.0 : texture(_MainTex, uv).a; }

void main() {
    vec4 tex = outside(vUv) ? vec4(0.0) : texture(_MainTex, vUv);
    vec4 c = tex * vColor * _Color;
    vec3 rgb = c.rgb * c.a;
    float a = c.a;
#ifdef WITH_OUTLINE
    vec2 ts = _MainTex_TexelSize.xy;
    if (_Outline > 0.5 && _OutlineSize > 0.0) {
        float o = 0.0;
        for (int i = 0; i < 12; ++i) {
            float ang = 6.2831853 * float(i) / 12.0;
            o = max(o, alphaAt(vUv + vec2(cos(ang), sin(ang)) * ts * _OutlineSize));
        }
        float edge = o * (1.0 - tex.a);
        float oa = _OutlineColor.a * edge * vColor.a;
        rgb += _OutlineColor.rgb * oa * (1.0 - a);
        a += oa * (1.0 - a);
    }
#endif
    if (_GlowColor.a > 0.001 && _GlowSize > 0.0) {
        // light spilled from nearby opaque texels, fading with distance (SpriteGlowBake)
        float g = texture(_GlowTex, vUv * _GlowRect.xy + _GlowRect.zw).r;
        float halo = g * (1.0 - tex.a);
        float rim = g * tex.a * 0.12;
        vec3 glow = _GlowColor.rgb * (_GlowBrightness * _GlowColor.a) * (halo * 0.9 + rim);
        rgb += glow * vColor.a;
    }
    fragColor = vec4(rgb, a);
}
)";

// The sprite shader without the glow and the outline: the same picture when both are off,
// without paying for their texture taps on every pixel.
const char* kSpritePlainFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D _MainTex;
uniform vec4 _UvRect;
uniform vec4 _Color;
out vec4 fragColor;
void main() {
    bool outside = vUv.x < _UvRect.x || vUv.y < _UvRect.y || vUv.x > _UvRect.z || vUv.y > _UvRect.w;
    vec4 c = (outside ? vec4(0.0) : texture(_MainTex, vUv)) * vColor * _Color;
    fragColor = vec4(c.rgb * c.a, c.a);
}
)";

// The multiplication by c.a comes last and expects a texture with straight alpha; one that is
// already premultiplied would be darkened twice. White at alpha 0.5 leaves as (0.5, 0.5, 0.5,
// 0.5).
const char* kUnlitFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D _MainTex;
uniform vec4 _Color;
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, vUv) * vColor * _Color;
    fragColor = vec4(c.rgb * c.a, c.a);
}
)";

// vAux.xy is the point relative to the box centre and vAux.zw the half size, both in world units.
// Everything hangs on d, the signed distance to the rounded edge: with half size (2, 0.5) and
// radius 0.1 the centre gives -0.5 and the point (2, 0) gives 0. The floor on aa keeps the two
// smoothstep limits apart. _Seed shifts the pattern so equal boxes can look different. Shading by
// height stops darkening about 6.6 units below the top. The outer fringe reaches 0.1 units past
// the edge, so it shows only where the drawn quad is larger than the box.
const char* kShapeFragment = R"(#version 330 core
in vec4 vColor;
in vec4 vAux;
uniform sampler2D _MainTex;  // surfaces: stone, wood, plain shades and the moss tint, repeating
uniform sampler2D _MossTex;  // the moss's depth along x, repeating
uniform vec4 _Color;
uniform vec4 _OutlineColor;
uniform vec4 _MossColor;
uniform float _OutlineWidth;
uniform float _CornerRadius;
uniform float _Style;
uniform float _Seed;
out vec4 fragColor;

// World size of one repeat of the surface textures (ShapePatterns).
const vec2 kPatternPeriod = vec2(14.4, 3.6);

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}
float sdRoundBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

vec3 metal(vec2 p, vec2 hs, vec3 base) {
    float brushed = (noise(vec2(p.x * 2.0, p.y * 60.0)) - 0.5) * 0.08;
    vec3 c = base * (1.0 + brushed);
    vec2 corner = hs - abs(p) - vec2(0.14);
    float rivet = 1.0 - smoothstep(0.035, 0.05, length(corner));
    return mix(c, base * 1.45, rivet);
}

void main() {
    vec2 p = vAux.xy;
    vec2 hs = vAux.zw;
    float r = min(_CornerRadius, min(hs.x, hs.y));
    float d = sdRoundBox(p, hs, r);
    float aa = max(fwidth(d), 1e-4);
    float inside = 1.0 - smoothstep(-aa, aa, d);
    vec2 wp = p + vec2(_Seed * 13.17, _Seed * 7.31);
    vec3 base = _Color.rgb;
    int style = int(_Style + 0.5);
    vec4 surface = texture(_MainTex, wp / kPatternPeriod);
    if (style == 1 || style == 2) base *= surface.r * 1.5;
    else if (style == 3) base *= surface.g * 1.5;
    else if (style == 4) base = metal(p, hs, base);
    else base *= 0.9 + surface.b * 0.2;
    float top = hs.y - p.y;
    // moonlight from above: brighter near the top face, darker towards the bottom
    base *= clamp(1.08 - top * 0.07, 0.62, 1.08);
    if (style == 2) {
        float depth = texture(_MossTex, vec2(wp.x / kPatternPeriod.x, 0.5)).r * 0.5;
        float moss = 1.0 - smoothstep(depth - 0.025, depth + 0.025, top);
        vec3 mc = _MossColor.rgb * (0.8 + 0.4 * surface.a);
        mc *= mix(1.2, 0.8, clamp(top / max(depth, 0.01), 0.0, 1.0));
        base = mix(base, mc, moss * _MossColor.a);
    }
    // soft inner shadow along the edges
    base *= 1.0 - smoothstep(-0.22, 0.0, d) * 0.22;
    float ow = _OutlineWidth;
    float band = smoothstep(-ow - aa, -ow + aa, d);
    vec3 col = mix(base, _OutlineColor.rgb, band * _OutlineColor.a);
    float outer = (1.0 - smoothstep(0.0, 0.1, d)) * (1.0 - inside) * 0.4 * _OutlineColor.a;
    float alpha = inside * _Color.a;
    vec3 rgb = col * alpha + _OutlineColor.rgb * outer * 0.5;
    fragColor = vec4(rgb, alpha + outer) * vColor.a;
}
)";

// vAux.x is the position across the line, with the halo gone at 1, and vAux.y is the core's half
// width on that scale. With a core of 0.2, x = 0.1 is still almost full core, while at x = 0.2 the
// core has ended and the halo carries on. The flicker moves between 0.76 and 1, and vAux.z shifts
// its phase so lines need not pulse together. Alpha 0 under premultiplied blending adds light
// without covering what lies behind.
const char* kLineFragment = R"(#version 330 core
in vec4 vColor;
in vec4 vAux;
uniform float _Time;
uniform vec4 _Color;
out vec4 fragColor;
void main() {
    float x = abs(vAux.x);
    float core = max(vAux.y, 1e-3);
    float t = x / core;
    float coreI = 1.0 - smoothstep(0.45, 1.0, t);
    float halo = exp(-t * t * 0.18) * (1.0 - smoothstep(0.75, 1.0, x));
    float flicker = 0.88 + 0.12 * sin(_Time * 37.0 + vAux.z * 2.7);
    vec4 c = vColor * _Color;
    vec3 col = c.rgb * halo * 0.75 * flicker + mix(c.rgb, vec3(1.0), 0.65) * coreI;
    fragColor = vec4(col * c.a, 0.0);
}
)";

// Passes alpha through with the colour, so the copy matches its source. Used both by the library's
// "copy" and by makeCopyShader.
const char* kCopyFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, vUv); }
)";

// The order matters: brightness first, then saturation around the brightened luminance, then
// contrast around 0.5. Values of 1 for the three leave the image as it is. A grey of 0.4 with
// brightness 1.5 becomes 0.6, saturation does not change it because the weights add up to 1, and
// contrast 1.2 makes it 0.62.
const char* kBrightnessFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D _MainTex;
uniform float _Brightness;
uniform float _Saturation;
uniform float _Contrast;
out vec4 fragColor;
void main() {
    vec4 t = texture(_MainTex, vUv);
    vec3 c = t.rgb * _Brightness;
    float l = dot(c, vec3(0.2125, 0.7154, 0.0721));
    c = mix(vec3(l), c, _Saturation);
    c = mix(vec3(0.5), c, _Contrast);
    fragColor = vec4(c, t.a);
}
)";

// _AccumAmt is the share kept from the accumulated image: 0 shows the new frame alone, 1 the old
// image alone. If the result is fed back as _AccumTex, 0.8 leaves an old image at 0.8, 0.64 and
// then 0.51 of its strength.
const char* kAfterImageFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D _MainTex;
uniform sampler2D _AccumTex;
uniform float _AccumAmt;
out vec4 fragColor;
void main() {
    vec4 s = texture(_MainTex, vUv);
    vec4 acc = texture(_AccumTex, vUv);
    fragColor = mix(s, acc, clamp(_AccumAmt, 0.0, 1.0));
}
)";

// dot(d, d) is 0 at the centre, 0.25 at the middle of a side and 0.5 in a corner. A strength of 1
// therefore halves the corners and 2 turns them black; the clamp stops larger values from going
// negative.
const char* kVignetteFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D _MainTex;
uniform float _Strength;
out vec4 fragColor;
void main() {
    vec4 t = texture(_MainTex, vUv);
    vec2 d = vUv - 0.5;
    float v = 1.0 - dot(d, d) * _Strength;
    fragColor = vec4(t.rgb * clamp(v, 0.0, 1.0), t.a);
}
)";

}  // namespace

// Returns a new Shader on each call, separate from the "copy" object that makeBuiltinShaders
// creates.
std::shared_ptr<Shader> makeCopyShader() {
    return std::make_shared<Shader>("copy", ShaderKind::ImagePass, kPassVertex, kCopyFragment);
}

std::vector<std::shared_ptr<Shader>> makeBuiltinShaders() {
    std::vector<std::shared_ptr<Shader>> out;
    // Ties the Scene kind to kSceneVertex, so the two cannot be mixed up when a shader is added.
    auto scene = [&](const char* name, const char* frag) {
        out.push_back(std::make_shared<Shader>(name, ShaderKind::Scene, kSceneVertex, frag));
    };
    // A fragment shader added here may read vUv and no other varying, because kPassVertex writes
    // nothing else; an input such as vColor would fail to link.
    auto pass = [&](const char* name, const char* frag) {
        out.push_back(std::make_shared<Shader>(name, ShaderKind::ImagePass, kPassVertex, frag));
    };
    // The sprite body carries no #version line of its own: GLSL wants that line ahead of any other
    // code, and the define has to fit between it and the body. The sources passed to the scene and
    // pass lambdas start with their own #version.
    const std::string sprite = kSpriteFragment;
    // WITH_OUTLINE compiles in the loop of twelve alpha taps; _Outline and _OutlineSize still
    // decide at run time whether it runs. The glow stays in both variants.
    out.push_back(std::make_shared<Shader>("sprite", ShaderKind::Scene, kSceneVertex,
                                           "#version 330 core\n#define WITH_OUTLINE\n" + sprite));
    // Without the outline's taps: less for the driver to compile and run for a glow alone.
    out.push_back(std::make_shared<Shader>("sprite-glow", ShaderKind::Scene, kSceneVertex, "#version 330 core\n" + sprite));
    scene("sprite-plain", kSpritePlainFragment);
    scene("unlit", kUnlitFragment);
    scene("shape", kShapeFragment);
    scene("line", kLineFragment);
    pass("copy", kCopyFragment);
    pass("brightness-saturation-contrast", kBrightnessFragment);
    pass("after-image", kAfterImageFragment);
    pass("vignette", kVignetteFragment);
    return out;
}

}  // namespace qm
