export interface SliceTimer {
  /** Tells how much has been recorded; a chunk is handed out each time a slice boundary is passed. */
  reached(recordedUs: number): void
}

/** Hands out a chunk (`emit`) each time the recorded time passes a multiple of `sliceUs`. */
export function createSliceTimer(sliceUs: number, emit: () => void): SliceTimer {
  let nextSliceUs = sliceUs
  return {
    reached(recordedUs) {
      if (recordedUs < nextSliceUs) return
      while (nextSliceUs <= recordedUs) nextSliceUs += sliceUs
      emit()
    },
  }
}
