// One conversation with the study agent: token, voices, microphones, the messages, voice or
// text input, the agent's voice, the microphone meter and the thinking guess.
import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from 'react'
import { z } from 'zod'
import type { AgentVoice } from '../../core/auth'
import { createLogger } from '../../core/logger'
import { getPreferredInputDeviceId, setPreferredInputDeviceId } from '../../recording'
import { Conversation, type AgentConversation, type AgentMode } from '../agent/agentClient'
import {
  chooseAgentVoice,
  createSpeechDetector,
  meterLevel,
  outputLevel,
  splitMessageLines,
  type AssistantMessage,
  type SpeechDetector,
} from './assistantRules'

const log = createLogger('StudyAssistant')

export const disclaimerHiddenKey = 'qv-ai-disclaimer-hidden'
export const agentTalkPreferenceKey = 'qv-agent-talk-preference'
export const startFailedMessage = 'Failed to connect to the study assistant. Please try again.'
export const connectionLostMessage = 'Connection lost - try again soon.'
export const startDelayMs = 500
const meterIntervalMs = 50
const agentVolume = 0.5

export type ConnectionStatus = 'idle' | 'connecting' | 'connected' | 'disconnected'

export interface AgentSessionToken {
  token: string
  agentId: string
}

export interface AgentVoiceList {
  voices: AgentVoice[]
  defaultVoiceId: string
}

const AgentVoicesAnswer = z.object({
  voices: z.array(
    z.object({ voiceId: z.string(), name: z.string(), description: z.string().catch(''), accents: z.unknown() }),
  ),
  defaultVoiceId: z.string(),
})

export interface StudyAssistantProviderProps {
  active: boolean
  onGetToken?: () => Promise<AgentSessionToken>
  onGetVoices?: () => Promise<AgentVoiceList>
  onPreviewVoice?: (voiceId: string) => Promise<string>
  displayLanguageName?: string
  preferredVoiceId?: string
  children?: ReactNode
}

export interface StudyAssistantContextValue {
  messages: AssistantMessage[]
  textInput: string
  connectionStatus: ConnectionStatus
  error: string | null
  agentIsThinking: boolean
  agentMode: 'idle' | AgentMode
  userAudioEnabled: boolean
  agentCanTalk: boolean
  userVolume: number
  voices: AgentVoice[]
  selectedVoiceId: string
  defaultVoiceId: string
  voicesLoading: boolean
  voicePickerOpen: boolean
  inputDevices: MediaDeviceInfo[]
  selectedInputDeviceId: string
  micSettingsOpen: boolean
  showDisclaimer: boolean
  setTextInput: (text: string) => void
  setSelectedVoiceId: (voiceId: string) => void
  setVoicePickerOpen: (open: boolean) => void
  setMicSettingsOpen: (open: boolean) => void
  onPreviewVoice?: (voiceId: string) => Promise<string>
  displayLanguageName: string
  startSession: (textOnly: boolean) => Promise<void>
  endSession: () => void
  returnToIdle: () => void
  toggleAgentVoice: () => void
  toggleUserAudio: () => void
  sendMessage: () => void
  sendUserActivity: () => void
  dismissDisclaimer: () => void
  changeInputDevice: (deviceId: string) => void
  getOrbOutputVolume: () => number
}

const StudyAssistantContext = createContext<StudyAssistantContextValue | null>(null)

export function useStudyAssistantContext(): StudyAssistantContextValue {
  const value = useContext(StudyAssistantContext)
  if (!value) throw new Error('useStudyAssistantContext must be used within a StudyAssistantProvider')
  return value
}

function readDisclaimerHidden(): boolean {
  try {
    return localStorage.getItem(disclaimerHiddenKey) === 'true'
  } catch {
    log.warn('localStorage unavailable reading AI disclaimer preference')
    return false
  }
}

export function StudyAssistantProvider({
  active,
  onGetToken,
  onGetVoices,
  onPreviewVoice,
  displayLanguageName = '',
  preferredVoiceId,
  children,
}: StudyAssistantProviderProps) {
  const [messages, setMessages] = useState<AssistantMessage[]>([])
  const [textInput, setTextInput] = useState('')
  const [connectionStatus, setConnectionStatus] = useState<ConnectionStatus>('idle')
  const [error, setError] = useState<string | null>(null)
  const [agentIsThinking, setAgentIsThinking] = useState(false)
  const [agentMode, setAgentMode] = useState<'idle' | AgentMode>('idle')
  const [userAudioEnabled, setUserAudioEnabled] = useState(false)
  const [agentCanTalk, setAgentCanTalk] = useState(true)
  const [userVolume, setUserVolume] = useState(0)
  const [voices, setVoices] = useState<AgentVoice[]>([])
  const [selectedVoiceId, setSelectedVoiceId] = useState('')
  const [defaultVoiceId, setDefaultVoiceId] = useState('')
  const [voicesLoading, setVoicesLoading] = useState(false)
  const [voicePickerOpen, setVoicePickerOpen] = useState(false)
  const [inputDevices, setInputDevices] = useState<MediaDeviceInfo[]>([])
  const [selectedInputDeviceId, setSelectedInputDeviceId] = useState('')
  const [micSettingsOpen, setMicSettingsOpen] = useState(false)
  const [showDisclaimer, setShowDisclaimer] = useState(() => !readDisclaimerHidden())

  const conversation = useRef<AgentConversation | null>(null)
  // Each start's number: notices of a conversation already dropped change nothing.
  const attempt = useRef(0)
  const startTimer = useRef<ReturnType<typeof setTimeout> | null>(null)
  const meterFrame = useRef<number | null>(null)
  const userAudioRef = useRef(false)
  userAudioRef.current = userAudioEnabled
  const agentCanTalkRef = useRef(agentCanTalk)
  agentCanTalkRef.current = agentCanTalk
  const selectedDeviceRef = useRef(selectedInputDeviceId)
  selectedDeviceRef.current = selectedInputDeviceId

  const speech = useRef<SpeechDetector | null>(null)
  speech.current ??= createSpeechDetector(setAgentIsThinking)

  const stopMeter = useCallback(() => {
    if (meterFrame.current !== null) cancelAnimationFrame(meterFrame.current)
    meterFrame.current = null
    setUserVolume(0)
  }, [])

  const startMeter = useCallback(() => {
    if (meterFrame.current !== null) return
    let last = 0
    const tick = (time: number) => {
      meterFrame.current = requestAnimationFrame(tick)
      if (time - last < meterIntervalMs) return
      last = time
      setUserVolume(meterLevel(conversation.current?.getInputByteFrequencyData()))
    }
    meterFrame.current = requestAnimationFrame(tick)
  }, [])

  const cancelStartTimer = () => {
    if (startTimer.current !== null) clearTimeout(startTimer.current)
    startTimer.current = null
  }

  const dropConversation = useCallback(() => {
    attempt.current += 1
    cancelStartTimer()
    const current = conversation.current
    conversation.current = null
    if (current) void current.endSession().catch((cause: unknown) => log.warn('Ending the conversation failed', cause))
    setTextInput('')
    stopMeter()
    speech.current?.reset()
    setUserAudioEnabled(false)
  }, [stopMeter])

  const endSession = useCallback(() => {
    dropConversation()
    setConnectionStatus('disconnected')
  }, [dropConversation])

  const returnToIdle = useCallback(() => {
    dropConversation()
    setConnectionStatus('idle')
    setMessages([])
    setError(null)
    setAgentMode('idle')
  }, [dropConversation])

  // Voices and microphones, each time the provider becomes active.
  useEffect(() => {
    if (!active) return
    let live = true
    if (onGetVoices) {
      setVoicesLoading(true)
      onGetVoices()
        .then((answer) => {
          if (!live) return
          const list = AgentVoicesAnswer.parse(answer)
          setVoices(list.voices)
          setDefaultVoiceId(list.defaultVoiceId)
          setSelectedVoiceId(chooseAgentVoice(list.voices, preferredVoiceId, list.defaultVoiceId))
        })
        .catch((cause: unknown) => {
          if (live) log.warn('Failed to load voices', cause)
        })
        .finally(() => {
          if (live) setVoicesLoading(false)
        })
    }
    void (async () => {
      try {
        const stream = await navigator.mediaDevices.getUserMedia({ audio: true })
        const openedId = stream.getAudioTracks()[0]?.getSettings().deviceId
        for (const track of stream.getTracks()) track.stop()
        const devices = (await navigator.mediaDevices.enumerateDevices()).filter(
          (device) =>
            device.kind === 'audioinput' && device.deviceId !== 'default' && device.deviceId !== 'communications',
        )
        if (!live) return
        setInputDevices(devices)
        const preferred = getPreferredInputDeviceId()
        setSelectedInputDeviceId(
          preferred && devices.some((device) => device.deviceId === preferred) ? preferred : (openedId ?? ''),
        )
      } catch (cause) {
        if (live) log.warn('Failed to enumerate input devices', cause)
      }
    })()
    return () => {
      live = false
      // What was loading is dropped, so nothing is loading any more.
      setVoicesLoading(false)
    }
    // The preferred voice is read when the voices arrive, not watched.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [active, onGetVoices])

  const wasActive = useRef(active)
  useEffect(() => {
    if (wasActive.current && !active) returnToIdle()
    wasActive.current = active
  }, [active, returnToIdle])

  useEffect(
    () => () => {
      cancelStartTimer()
      if (meterFrame.current !== null) cancelAnimationFrame(meterFrame.current)
      speech.current?.reset()
      const current = conversation.current
      conversation.current = null
      if (current) void current.endSession().catch(() => {})
    },
    [],
  )

  const startSession = useCallback(
    async (textOnly: boolean) => {
      if (!onGetToken) return
      attempt.current += 1
      const mine = attempt.current
      const current = () => attempt.current === mine
      setMessages([])
      setError(null)
      setConnectionStatus('connecting')
      setAgentIsThinking(false)
      const canTalk = textOnly ? false : agentCanTalkRef.current
      if (textOnly) {
        setAgentCanTalk(false)
        setUserAudioEnabled(false)
      }
      try {
        const { token } = await onGetToken()
        const started = await Conversation.startSession({
          conversationToken: token,
          connectionType: 'webrtc',
          inputDeviceId: selectedDeviceRef.current || undefined,
          overrides: { tts: { voiceId: selectedVoiceId || undefined } },
          onConnect: () => {
            if (!current()) return
            log.info('Connected')
            setConnectionStatus('connected')
          },
          onMessage: ({ source, message }) => {
            if (!current()) return
            const role = source === 'user' ? 'user' : 'agent'
            if (role === 'user') {
              setError(null)
              setAgentIsThinking(true)
            } else {
              // The answer is here: a guess still pending from the question's end is moot.
              speech.current?.reset()
            }
            const lines = splitMessageLines(role, message)
            if (lines.length > 0) setMessages((previous) => [...previous, ...lines])
          },
          onDisconnect: () => {
            if (!current()) return
            log.info('Disconnected')
            setConnectionStatus('disconnected')
            stopMeter()
            speech.current?.reset()
          },
          onError: (message, context) => {
            if (!current()) return
            if (context?.closed === false) {
              // The question was refused or not answered; the conversation goes on.
              log.warn('Agent refused a question', { code: context.code })
              setError(message)
              speech.current?.reset()
              return
            }
            log.error('Session error', message)
            setConnectionStatus('disconnected')
            setError(connectionLostMessage)
            stopMeter()
            speech.current?.reset()
          },
          onModeChange: ({ mode }) => {
            if (!current()) return
            setAgentMode(mode)
            if (mode === 'speaking') speech.current?.reset()
          },
          onVadScore: ({ vadScore }) => {
            if (!current()) return
            if (userAudioRef.current) speech.current?.score(vadScore)
          },
        })
        if (!current()) {
          void started.endSession().catch(() => {})
          return
        }
        conversation.current = started
        startTimer.current = setTimeout(() => {
          startTimer.current = null
          if (conversation.current !== started) return
          if (textOnly) {
            started.setMicMuted(true)
          } else {
            started.setMicMuted(false)
            const deviceId = selectedDeviceRef.current
            if (deviceId) {
              started
                .changeInputDevice({ inputDeviceId: deviceId })
                .then(() => log.info('Switched to preferred input device', deviceId))
                .catch((cause: unknown) => log.warn('Failed to switch input device', cause))
            }
            setUserAudioEnabled(true)
            startMeter()
          }
          started.setVolume({ volume: canTalk ? agentVolume : 0 })
        }, startDelayMs)
      } catch (cause) {
        if (!current()) return
        log.error('Failed to start session', cause)
        setError(startFailedMessage)
        setConnectionStatus('disconnected')
      }
    },
    [onGetToken, selectedVoiceId, startMeter, stopMeter],
  )

  const toggleAgentVoice = useCallback(() => {
    const next = !agentCanTalkRef.current
    setAgentCanTalk(next)
    conversation.current?.setVolume({ volume: next ? agentVolume : 0 })
    try {
      localStorage.setItem(agentTalkPreferenceKey, next ? 'talk' : 'mute')
    } catch {
      log.warn('localStorage unavailable saving agent talk preference')
    }
  }, [])

  const toggleUserAudio = useCallback(() => {
    const next = !userAudioRef.current
    setUserAudioEnabled(next)
    conversation.current?.setMicMuted(!next)
    if (next) startMeter()
    else stopMeter()
  }, [startMeter, stopMeter])

  const sendMessage = useCallback(() => {
    const text = textInput.trim()
    if (!text) return
    conversation.current?.sendUserMessage(text)
    setMessages((previous) => [...previous, { role: 'user', text }])
    setTextInput('')
    setError(null)
    setAgentIsThinking(true)
  }, [textInput])

  const sendUserActivity = useCallback(() => conversation.current?.sendUserActivity(), [])

  const dismissDisclaimer = useCallback(() => {
    setShowDisclaimer(false)
    try {
      localStorage.setItem(disclaimerHiddenKey, 'true')
    } catch {
      log.warn('localStorage unavailable saving AI disclaimer dismissal')
    }
  }, [])

  const changeInputDevice = useCallback((deviceId: string) => {
    setSelectedInputDeviceId(deviceId)
    setPreferredInputDeviceId(deviceId)
    conversation.current
      ?.changeInputDevice({ inputDeviceId: deviceId })
      .catch((cause: unknown) => log.warn('Failed to switch input device mid-conversation', cause))
  }, [])

  const getOrbOutputVolume = useCallback(() => {
    try {
      return outputLevel(conversation.current?.getOutputByteFrequencyData())
    } catch {
      return 0
    }
  }, [])

  const value = useMemo<StudyAssistantContextValue>(
    () => ({
      messages,
      textInput,
      connectionStatus,
      error,
      agentIsThinking,
      agentMode,
      userAudioEnabled,
      agentCanTalk,
      userVolume,
      voices,
      selectedVoiceId,
      defaultVoiceId,
      voicesLoading,
      voicePickerOpen,
      inputDevices,
      selectedInputDeviceId,
      micSettingsOpen,
      showDisclaimer,
      setTextInput,
      setSelectedVoiceId,
      setVoicePickerOpen,
      setMicSettingsOpen,
      onPreviewVoice,
      displayLanguageName,
      startSession,
      endSession,
      returnToIdle,
      toggleAgentVoice,
      toggleUserAudio,
      sendMessage,
      sendUserActivity,
      dismissDisclaimer,
      changeInputDevice,
      getOrbOutputVolume,
    }),
    [
      messages,
      textInput,
      connectionStatus,
      error,
      agentIsThinking,
      agentMode,
      userAudioEnabled,
      agentCanTalk,
      userVolume,
      voices,
      selectedVoiceId,
      defaultVoiceId,
      voicesLoading,
      voicePickerOpen,
      inputDevices,
      selectedInputDeviceId,
      micSettingsOpen,
      showDisclaimer,
      onPreviewVoice,
      displayLanguageName,
      startSession,
      endSession,
      returnToIdle,
      toggleAgentVoice,
      toggleUserAudio,
      sendMessage,
      sendUserActivity,
      dismissDisclaimer,
      changeInputDevice,
      getOrbOutputVolume,
    ],
  )

  return <StudyAssistantContext.Provider value={value}>{children}</StudyAssistantContext.Provider>
}
