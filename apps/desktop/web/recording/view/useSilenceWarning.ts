import { useEffect, useRef } from 'react'
import { silenceClockReset, silenceSampleIntervalMs, silenceStep, timeDomainRms } from './silenceRule'

/** Samples the analyser every second while `active`; calls `onSilence` once per 15 s stretch of quiet. */
export function useSilenceWarning(analyser: AnalyserNode | null, active: boolean, onSilence: () => void): void {
  const onSilenceRef = useRef(onSilence)
  onSilenceRef.current = onSilence
  useEffect(() => {
    if (!active || !analyser) return
    const samples = new Uint8Array(analyser.frequencyBinCount)
    let clock = silenceClockReset
    // Leaving the state or losing the analyser ends the stretch: a resume counts afresh.
    const timer = setInterval(() => {
      analyser.getByteTimeDomainData(samples)
      const step = silenceStep(clock, timeDomainRms(samples), Date.now())
      clock = step.clock
      if (step.warn) onSilenceRef.current()
    }, silenceSampleIntervalMs)
    return () => clearInterval(timer)
  }, [analyser, active])
}
