// The orb's motion, apart from drawing: levels, the seeded petal phases and one frame's easing.

export type OrbAgentState = null | 'thinking' | 'listening' | 'talking'
export type OrbVolumeMode = 'auto' | 'manual'

export function toOrbAgentState(mode: string | null | undefined): OrbAgentState {
  switch (mode) {
    case 'speaking':
      return 'talking'
    case 'listening':
      return 'listening'
    case 'thinking':
      return 'thinking'
    default:
      return null
  }
}

/** A level made usable: not a finite number is 0, the rest clamped to 0..1. */
export function usableLevel(value: unknown): number {
  return typeof value === 'number' && Number.isFinite(value) ? Math.max(0, Math.min(1, value)) : 0
}

/** Seven petal phases from 0 to 2π, drawn with a 32-bit mixing generator. */
export function petalOffsets(seed: number): number[] {
  let state = seed >>> 0
  const draw = () => {
    state = (state + 2654435769) >>> 0
    let z = state
    z = (z ^ (z >>> 16)) >>> 0
    z = Math.imul(z, 569420461) >>> 0
    z = (z ^ (z >>> 15)) >>> 0
    z = Math.imul(z, 1935289751) >>> 0
    z = (z ^ (z >>> 15)) >>> 0
    return z / 2 ** 32
  }
  return Array.from({ length: 7 }, () => draw() * Math.PI * 2)
}

export interface LevelSources {
  manualValue?: number
  ref?: { current: number } | null
  get?: () => number
}

function firstGiven({ manualValue, ref, get }: LevelSources): number {
  if (manualValue !== undefined) return usableLevel(manualValue)
  if (ref) return usableLevel(ref.current)
  if (get) return usableLevel(get())
  return 0
}

/** The target levels of one frame, with `time` the orb's uTime. */
export function targetLevels(
  mode: OrbVolumeMode,
  agentState: OrbAgentState,
  time: number,
  input: LevelSources,
  output: LevelSources,
): { input: number; output: number } {
  if (mode === 'manual') return { input: firstGiven(input), output: firstGiven(output) }
  const t = time * 2
  switch (agentState) {
    case 'listening':
      return { input: usableLevel(0.55 + 0.35 * Math.sin(3.2 * t)), output: 0.45 }
    case 'talking':
      return {
        input: usableLevel(0.65 + 0.22 * Math.sin(4.8 * t)),
        output: usableLevel(0.75 + 0.22 * Math.sin(3.6 * t)),
      }
    case 'thinking':
      return {
        input: usableLevel(0.38 + 0.07 * Math.sin(0.7 * t) + 0.05 * Math.sin(2.1 * t) * Math.sin(0.37 * t + 1.2)),
        output: usableLevel(0.48 + 0.12 * Math.sin(1.05 * t + 0.6)),
      }
    default:
      return { input: 0, output: 0.3 }
  }
}

export interface OrbMotion {
  time: number
  animation: number
  opacity: number
  input: number
  output: number
  speed: number
}

export function initialMotion(): OrbMotion {
  return { time: 0, animation: 0.1, opacity: 0, input: 0, output: 0, speed: 0.1 }
}

/** One drawn frame's step (the easing is per frame, not per second); `levels` reads the targets. */
export function stepMotion(
  motion: OrbMotion,
  seconds: number,
  levels: (time: number) => { input: number; output: number },
): void {
  motion.time += 0.5 * seconds
  if (motion.opacity < 1) motion.opacity = Math.min(1, motion.opacity + 2 * seconds)
  const target = levels(motion.time)
  motion.input += (target.input - motion.input) * 0.2
  motion.output += (target.output - motion.output) * 0.2
  const speedTarget = 0.1 + 0.9 * (1 - (motion.output - 1) ** 2)
  motion.speed += (speedTarget - motion.speed) * 0.12
  motion.animation += seconds * motion.speed
}
