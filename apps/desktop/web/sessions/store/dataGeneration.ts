import { registerDataGenerationBump } from '../../core/auth/wipe/wipeHooks'

// Raised first by the sign-out wipe: an answer to a request made before it belongs
// to the previous user and must not land in any store.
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
