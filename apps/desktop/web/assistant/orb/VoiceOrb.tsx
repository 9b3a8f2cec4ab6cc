// The study assistant's orb: petals and a noisy ring drawn by one shader on a flat disc, or,
// where the web view has no WebGL, draws it in software or draws nothing, a still disc whose
// glow follows the same levels.
import { Canvas, useFrame, useThree } from '@react-three/fiber'
import { Component, useEffect, useMemo, useRef, useState, type ReactNode, type RefObject } from 'react'
import * as THREE from 'three'
import { rendersInSoftware } from '../../core/host'
import { cn } from '../../ui'
import {
  initialMotion,
  petalOffsets,
  stepMotion,
  targetLevels,
  type LevelSources,
  type OrbAgentState,
  type OrbVolumeMode,
} from './orbMotion'
import { orbFragmentShader, orbVertexShader } from './orbShader'
import perlinNoiseUrl from './perlin-noise.png'

export interface VoiceOrbProps {
  colors?: readonly [string, string]
  colorsRef?: RefObject<[string | undefined, string | undefined] | null>
  resizeDebounce?: number
  seed?: number
  agentState?: OrbAgentState
  volumeMode?: OrbVolumeMode
  manualInput?: number
  manualOutput?: number
  inputVolumeRef?: RefObject<number>
  outputVolumeRef?: RefObject<number>
  getInputVolume?: () => number
  getOutputVolume?: () => number
  className?: string
}

const defaultColours: readonly [string, string] = ['#CADCFC', '#A0B9D1']

let webglAvailable: boolean | null = null

/** Whether this web view can make a WebGL context at all (asked once). */
export function hasWebGL(): boolean {
  if (webglAvailable !== null) return webglAvailable
  try {
    const canvas = document.createElement('canvas')
    const context = canvas.getContext('webgl2') ?? canvas.getContext('webgl')
    webglAvailable = context !== null
    ;(context as WebGLRenderingContext | null)?.getExtension('WEBGL_lose_context')?.loseContext()
  } catch {
    webglAvailable = false
  }
  return webglAvailable
}

function useLiveFlag(read: () => boolean, subscribe: (update: () => void) => () => void): RefObject<boolean> {
  const flag = useRef(read())
  useEffect(() => subscribe(() => (flag.current = read())), [read, subscribe])
  return flag
}

const readDark = () => document.documentElement.classList.contains('dark')
const watchDark = (update: () => void) => {
  const observer = new MutationObserver(update)
  observer.observe(document.documentElement, { attributes: true, attributeFilter: ['class'] })
  return () => observer.disconnect()
}
const reducedMotionQuery = '(prefers-reduced-motion: reduce)'
const readReducedMotion = () => window.matchMedia?.(reducedMotionQuery).matches ?? false
const watchReducedMotion = (update: () => void) => {
  const query = window.matchMedia?.(reducedMotionQuery)
  query?.addEventListener('change', update)
  return () => query?.removeEventListener('change', update)
}

function levelSources(props: VoiceOrbProps) {
  const input: LevelSources = {
    manualValue: props.manualInput,
    ref: props.inputVolumeRef ?? null,
    get: props.getInputVolume,
  }
  const output: LevelSources = {
    manualValue: props.manualOutput,
    ref: props.outputVolumeRef ?? null,
    get: props.getOutputVolume,
  }
  return { input, output }
}

// The container carries the drawn levels, rounded, for whoever checks that the orb follows them.
function showLevels(container: HTMLElement | null, input: number, output: number): void {
  if (!container) return
  const inputText = input.toFixed(1)
  const outputText = output.toFixed(1)
  if (container.dataset.inputLevel !== inputText) container.dataset.inputLevel = inputText
  if (container.dataset.outputLevel !== outputText) container.dataset.outputLevel = outputText
}

function OrbScene({
  props,
  seed,
  container,
  onBlank,
}: {
  props: VoiceOrbProps
  seed: number
  container: RefObject<HTMLDivElement | null>
  onBlank: () => void
}) {
  const colours = props.colors ?? defaultColours
  const texture = useMemo(() => {
    const loaded = new THREE.TextureLoader().load(perlinNoiseUrl)
    loaded.wrapS = THREE.RepeatWrapping
    loaded.wrapT = THREE.RepeatWrapping
    return loaded
  }, [])
  useEffect(() => () => texture.dispose(), [texture])
  const target = useRef([new THREE.Color(colours[0]), new THREE.Color(colours[1])])
  useEffect(() => {
    target.current[0]!.set(colours[0])
    target.current[1]!.set(colours[1])
  }, [colours])
  const dark = useLiveFlag(readDark, watchDark)
  const reducedMotion = useLiveFlag(readReducedMotion, watchReducedMotion)
  // A new seed rebuilds the uniforms, so the clock and the fade-in start again.
  const { uniforms, motion } = useMemo(
    () => ({
      uniforms: {
        uColor1: { value: new THREE.Color(colours[0]) },
        uColor2: { value: new THREE.Color(colours[1]) },
        uOffsets: { value: petalOffsets(seed) },
        uPerlinTexture: { value: texture },
        uTime: { value: 0 },
        uAnimation: { value: 0.1 },
        uInverted: { value: readDark() ? 1 : 0 },
        uInputVolume: { value: 0 },
        uOutputVolume: { value: 0 },
        uOpacity: { value: 0 },
      },
      motion: initialMotion(),
    }),
    // The colours ease in; only the seed and the image rebuild.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [seed, texture],
  )
  // Made here rather than as an element: the renderer would copy the uniforms given as a prop
  // into objects of its own, and the values set below would never reach the shader.
  const material = useMemo(
    () =>
      new THREE.ShaderMaterial({
        uniforms,
        vertexShader: orbVertexShader,
        fragmentShader: orbFragmentShader,
        transparent: true,
      }),
    [uniforms],
  )
  useEffect(() => () => material.dispose(), [material])
  const latest = useRef(props)
  latest.current = props
  const onBlankRef = useRef(onBlank)
  onBlankRef.current = onBlank
  const mesh = useRef<THREE.Mesh>(null)
  // Once faded in, the disc's centre is opaque: read straight after it is drawn, a clear
  // pixel there means this web view draws nothing of it.
  useEffect(() => {
    const disc = mesh.current
    if (!disc) return
    let looked = false
    disc.onAfterRender = (renderer) => {
      if (looked || uniforms.uOpacity.value < 1) return
      looked = true
      const gl = renderer.getContext()
      const pixel = new Uint8Array(4)
      gl.readPixels(gl.drawingBufferWidth >> 1, gl.drawingBufferHeight >> 1, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel)
      if (pixel[3] === 0) onBlankRef.current()
    }
    return () => {
      disc.onAfterRender = () => {}
    }
  }, [uniforms])

  useFrame((_, delta) => {
    const current = latest.current
    const fromRef = current.colorsRef?.current
    if (fromRef?.[0]) target.current[0]!.set(fromRef[0])
    if (fromRef?.[1]) target.current[1]!.set(fromRef[1])
    uniforms.uInverted.value = dark.current ? 1 : 0
    if (reducedMotion.current) {
      uniforms.uOpacity.value = 1
      uniforms.uColor1.value.copy(target.current[0]!)
      uniforms.uColor2.value.copy(target.current[1]!)
      return
    }
    const { input, output } = levelSources(current)
    stepMotion(motion, delta, (time) =>
      targetLevels(current.volumeMode ?? 'auto', current.agentState ?? null, time, input, output),
    )
    uniforms.uTime.value = motion.time
    uniforms.uAnimation.value = motion.animation
    uniforms.uOpacity.value = motion.opacity
    uniforms.uInputVolume.value = motion.input
    uniforms.uOutputVolume.value = motion.output
    showLevels(container.current, motion.input, motion.output)
    uniforms.uColor1.value.lerp(target.current[0]!, 0.08)
    uniforms.uColor2.value.lerp(target.current[1]!, 0.08)
  })

  return (
    <mesh ref={mesh} material={material}>
      <circleGeometry args={[3.5, 64]} />
    </mesh>
  )
}

function ContextRestorer() {
  const gl = useThree((state) => state.gl)
  useEffect(() => {
    const canvas = gl.domElement
    const onLost = (event: Event) => {
      event.preventDefault()
      setTimeout(() => gl.forceContextRestore(), 1)
    }
    canvas.addEventListener('webglcontextlost', onLost)
    return () => canvas.removeEventListener('webglcontextlost', onLost)
  }, [gl])
  return null
}

/** The disc without WebGL: the brand colours, its glow and size set by the levels. */
function StillOrb({ props }: { props: VoiceOrbProps }) {
  const disc = useRef<HTMLDivElement>(null)
  const colours = props.colors ?? defaultColours
  const latest = useRef(props)
  latest.current = props
  useEffect(() => {
    const container = disc.current?.parentElement
    if (container) container.dataset.orb = 'still'
    let frame = 0
    let shown = ''
    const draw = () => {
      frame = requestAnimationFrame(draw)
      const current = latest.current
      const { input, output } = levelSources(current)
      // The automatic mode's resting levels: a still disc has no clock of its own.
      const levels = targetLevels(current.volumeMode ?? 'auto', current.agentState ?? null, 0, input, output)
      const level = Math.max(levels.input, levels.output)
      showLevels(disc.current?.parentElement ?? null, levels.input, levels.output)
      const style = `scale(${(0.8 + 0.2 * level).toFixed(3)})`
      if (style !== shown && disc.current) {
        disc.current.style.transform = style
        disc.current.dataset.level = level.toFixed(2)
        shown = style
      }
    }
    frame = requestAnimationFrame(draw)
    return () => cancelAnimationFrame(frame)
  }, [])
  return (
    <div
      ref={disc}
      className="size-full rounded-full"
      style={{ background: `radial-gradient(circle at 40% 35%, #ffffff, ${colours[0]} 45%, ${colours[1]})` }}
    />
  )
}

class OrbBoundary extends Component<{ fallback: ReactNode; children: ReactNode }, { failed: boolean }> {
  state = { failed: false }
  static getDerivedStateFromError() {
    return { failed: true }
  }
  render() {
    return this.state.failed ? this.props.fallback : this.props.children
  }
}

export function VoiceOrb(props: VoiceOrbProps) {
  const { seed: givenSeed, resizeDebounce = 100, className } = props
  const [randomSeed] = useState(() => Math.floor(Math.random() * 2 ** 32))
  const seed = givenSeed ?? randomSeed
  // Drawn in software, the orb's every frame costs the processor more than it is worth.
  const [webgl, setWebgl] = useState(() => hasWebGL() && !rendersInSoftware())
  const container = useRef<HTMLDivElement>(null)
  const still = <StillOrb props={props} />
  return (
    <div
      ref={container}
      className={cn(className ?? 'size-full')}
      data-testid="voice-orb"
      data-orb={webgl ? 'webgl' : 'still'}
    >
      {webgl ? (
        <OrbBoundary fallback={still}>
          <Canvas resize={{ debounce: resizeDebounce }} gl={{ alpha: true, antialias: true, premultipliedAlpha: true }}>
            <ContextRestorer />
            <OrbScene props={props} seed={seed} container={container} onBlank={() => setWebgl(false)} />
          </Canvas>
        </OrbBoundary>
      ) : (
        still
      )}
    </div>
  )
}
