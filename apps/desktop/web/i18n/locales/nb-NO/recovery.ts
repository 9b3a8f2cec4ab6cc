import type { SectionTable } from '../../localeTable'

export const recovery: SectionTable<'recovery'> = {
  title: 'Gjenoppretting av økter',
  description:
    'Disse øktene ble avbrutt før de var ferdig lastet opp. Du kan gjenopprette dem eller forkaste de hurtigbufrede dataene.',
  uploadingPercent: 'Laster opp {{percent}} %',
  recoverSession: 'Gjenopprett "{{title}}"',
  discardSession: 'Forkast "{{title}}"',
  resumeSession: 'Fortsett "{{title}}"',
  searchPlaceholder: 'Søk i gjenoppretting...',
  emptyTitle: 'Ingen økter å gjenopprette',
  emptyDescription: 'Økter som blir avbrutt under opplasting, vises her.',
  discardConfirmTitle: 'Forkaste økten?',
  discardConfirmMessage: 'Dette sletter de hurtigbufrede opptaksdataene for godt. Dette kan ikke angres.',
  discardAllTitle: 'Forkaste alle øktene?',
  discardSelectedTitle: 'Forkaste de valgte øktene?',
  discardAllMessage: 'Dette sletter alle hurtigbufrede opptaksdata for godt. Dette kan ikke angres.',
  confirmYes: 'Ja, forkast',
  confirmNo: 'Avbryt',
  session: 'Økt',
  cached: 'Hurtigbufret',
  recover: 'Gjenopprett',
  uploadProgress: 'Opplastingsfremdrift',
  discard: 'Forkast',
  discardAll: 'Forkast alle',
  resume: 'Fortsett',
  actions: 'Handlinger',
}
