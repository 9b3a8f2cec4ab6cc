import { registerDataGenerationBump } from '../auth/wipe/wipeHooks'

// Moves on at every sign-out wipe, so an answer requested for the previous user can tell it is stale.
let generation = 0

export function getDataGeneration(): number {
  return generation
}

export function bumpDataGeneration(): void {
  generation += 1
}

export function isCurrentGeneration(snapshot: number): boolean {
  return snapshot === generation
}

registerDataGenerationBump(bumpDataGeneration)
