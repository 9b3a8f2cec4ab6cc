export const orbVertexShader = /* glsl */ `
varying vec2 vUv;
void main() {
  vUv = uv;
  gl_Position = projectionMatrix * modelViewMatrix * vec4(position, 1.0);
}
`

export const orbFragmentShader = /* glsl */ `
uniform float uTime;
uniform float uAnimation;
uniform float uInverted;
uniform float uOffsets[7];
uniform vec3 uColor1;
uniform vec3 uColor2;
uniform float uInputVolume;
uniform float uOutputVolume;
uniform float uOpacity;
uniform sampler2D uPerlinTexture;
varying vec2 vUv;

const float PI = 3.14159265358979323846;

bool drawOval(vec2 polarUv, vec2 polarCenter, float a, float b, bool reverseGradient, float softness, out vec4 color) {
  vec2 p = polarUv - polarCenter;
  float oval = (p.x * p.x) / (a * a) + (p.y * p.y) / (b * b);
  float edge = smoothstep(1.0, 1.0 - softness, oval);
  if (edge > 0.0) {
    float gradient = reverseGradient ? (1.0 - (p.x / a + 1.0) / 2.0) : ((p.x / a + 1.0) / 2.0);
    gradient = mix(0.5, gradient, 0.1);
    color = vec4(vec3(gradient), 0.85 * edge);
    return true;
  }
  return false;
}

vec3 colorRamp(float grayscale, vec3 color1, vec3 color2, vec3 color3, vec3 color4) {
  if (grayscale < 0.33) return mix(color1, color2, grayscale * 3.0);
  if (grayscale < 0.66) return mix(color2, color3, (grayscale - 0.33) * 3.0);
  return mix(color3, color4, (grayscale - 0.66) * 3.0);
}

vec2 hash2(vec2 p) {
  return fract(sin(vec2(dot(p, vec2(127.1, 311.7)), dot(p, vec2(269.5, 183.3)))) * 43758.5453);
}

float noise2D(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  float n = mix(
    mix(dot(hash2(i + vec2(0.0, 0.0)), f - vec2(0.0, 0.0)), dot(hash2(i + vec2(1.0, 0.0)), f - vec2(1.0, 0.0)), u.x),
    mix(dot(hash2(i + vec2(0.0, 1.0)), f - vec2(0.0, 1.0)), dot(hash2(i + vec2(1.0, 1.0)), f - vec2(1.0, 1.0)), u.x),
    u.y);
  return 0.5 + 0.5 * n;
}

float sharpRing(vec3 decomposed, float time) {
  float ringStart = 1.0;
  float ringWidth = 0.3;
  float noiseScale = 5.0;
  float noise = mix(noise2D(vec2(decomposed.x, time) * noiseScale), noise2D(vec2(decomposed.y, time) * noiseScale), decomposed.z);
  noise = (noise - 0.5) * 2.5;
  return ringStart + noise * ringWidth * 1.5;
}

float smoothRing(vec3 decomposed, float time) {
  float ringStart = 0.9;
  float ringWidth = 0.2;
  float noiseScale = 6.0;
  float noise = mix(noise2D(vec2(decomposed.x, time) * noiseScale), noise2D(vec2(decomposed.y, time) * noiseScale), decomposed.z);
  noise = (noise - 0.5) * 5.0;
  return ringStart + noise * ringWidth;
}

float flow(vec3 decomposed, float radius) {
  float time = radius * 0.03 - uAnimation * 0.2;
  return mix(texture2D(uPerlinTexture, vec2(time, decomposed.x / 2.0)).r,
             texture2D(uPerlinTexture, vec2(time, decomposed.y / 2.0)).r, decomposed.z);
}

void main() {
  vec2 uv = vUv * 2.0 - 1.0;
  float radius = length(uv);
  float theta = atan(uv.y, uv.x);
  if (theta < 0.0) theta += 2.0 * PI;

  vec3 decomposed = vec3(theta / (2.0 * PI), mod(theta / (2.0 * PI) + 0.5, 1.0) + 1.0, abs(theta / PI - 1.0));
  float noise = flow(decomposed, radius);
  theta += (noise - 0.5) * mix(0.08, 0.25, uOutputVolume);

  vec4 color = vec4(1.0, 1.0, 1.0, 1.0);
  for (int i = 0; i < 7; i++) {
    float fi = float(i);
    float center = fi * PI / 2.0 + 0.5 * sin(uTime / 20.0 + uOffsets[i]);
    float n = texture2D(uPerlinTexture, vec2(mod(center + uTime * 0.05, 1.0), 0.5)).r;
    float a = 0.5 + n * 0.3;
    float b = n * mix(3.5, 2.5, uInputVolume);
    float distTheta = min(abs(theta - center), min(abs(theta + 2.0 * PI - center), abs(theta - 2.0 * PI - center)));
    vec4 ovalColor;
    if (drawOval(vec2(distTheta, radius), vec2(0.0, 0.0), a, b, mod(fi, 2.0) == 1.0, 0.6, ovalColor)) {
      color.rgb = mix(color.rgb, ovalColor.rgb, ovalColor.a);
      color.a = max(color.a, ovalColor.a);
    }
  }

  float ringTime = uTime * 0.1;
  float r1 = radius + 0.2 * uInputVolume;
  float r2 = radius + 0.15 * uInputVolume;
  float sharp = sharpRing(decomposed, ringTime);
  float smoothR = smoothRing(decomposed, ringTime);
  float sharpAlpha = r2 >= sharp ? mix(0.2, 0.6, uInputVolume) : 0.0;
  float smoothAlpha = smoothstep(smoothR - 0.05, smoothR + 0.05, r1) * mix(0.15, 0.45, uInputVolume);
  float ringAlpha = max(sharpAlpha, smoothAlpha);
  color.rgb = 1.0 - (1.0 - color.rgb) * (1.0 - vec3(1.0) * ringAlpha);

  vec3 color1 = vec3(0.949, 0.929, 0.965);
  vec3 color4 = vec3(1.0);
  float grayscale = color.r;
  if (uInverted > 0.5) grayscale = 1.0 - grayscale;
  vec3 finalColor = colorRamp(grayscale, color1, uColor1, uColor2, color4);
  gl_FragColor = vec4(finalColor, color.a * uOpacity);
}
`
