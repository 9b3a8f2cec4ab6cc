// The study assistant's tile and its conversation. In the main window the conversation wraps
// the whole panel area, so that it outlives its tile (a tab group showing another tab, a
// layout change); a pop-out window holds a conversation of its own.
import { useCallback, type ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import { StudyAssistantPanel, StudyAssistantProvider, type AgentSessionToken } from '../../assistant'
import { getAgentVoices, getSessionAgent } from '../../core/auth'
import { useReadingVoiceStore, useUiPreferencesStore } from '../../core/stores'
import { displayLanguageName } from '../../i18n'
import { getVoiceSample } from '../../sessions'
import type { TileParts } from '../panels/SessionMosaic'
import type { TileContext } from './tileContext'

// The reading voices have samples 0 to 17.
const sampleCount = 18

export function StudyAssistantUnavailable() {
  const { t } = useTranslation()
  return (
    <div className="flex h-full items-center justify-center p-4 text-sm text-muted-foreground">
      {t('session.studyAssistantUnavailable')}
    </div>
  )
}

const loadAgentVoices = () => getAgentVoices()
const previewAgentVoice = (voiceId: string) => getVoiceSample(voiceId, Math.floor(Math.random() * sampleCount))

/** The conversation about one session; inactive, it ends and returns to the start. */
export function SessionAssistantProvider({
  sessionId,
  active,
  children,
}: {
  sessionId: string
  active: boolean
  children: ReactNode
}) {
  const displayLanguage = useUiPreferencesStore((state) => state.displayLanguage)
  const preferredVoiceId = useReadingVoiceStore((state) => state.voiceByLanguage[displayLanguage])
  const languageName = displayLanguageName(displayLanguage, displayLanguage)
  const getToken = useCallback(async (): Promise<AgentSessionToken> => {
    const agent = await getSessionAgent(sessionId)
    return { token: agent.token, agentId: agent.agent?.elevenLabsAgentId ?? '' }
  }, [sessionId])
  const available = !!sessionId
  return (
    <StudyAssistantProvider
      active={active && available}
      onGetToken={available ? getToken : undefined}
      onGetVoices={available ? loadAgentVoices : undefined}
      onPreviewVoice={previewAgentVoice}
      displayLanguageName={languageName}
      preferredVoiceId={preferredVoiceId}
    >
      {children}
    </StudyAssistantProvider>
  )
}

/** The panel alone: its conversation is the viewer's, around the panel area. */
export function assistantTile(context: TileContext): TileParts {
  return { content: context.props.session.sessionId ? <StudyAssistantPanel /> : <StudyAssistantUnavailable /> }
}
